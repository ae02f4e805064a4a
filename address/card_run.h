#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "address/address_file.h"
#include "address/progress.h"
#include "core/context.h"

// "賀状印刷": many New Year cards in one print run, each printed record then marked as
// "賀状" marks one (card mark 1 = "1").

// The most cards one run prints: its preview holds every page.
inline constexpr size_t kMostCardsInRun = 10000;

// A chosen record that the run leaves out, and why.
struct SkippedCard {
    std::int32_t recordNo = 0;
    std::string name;    // UTF-8
    std::string reason;  // "住所なし", "氏名なし", "印: x", "読めません"
};

struct CardRunPlan {
    std::vector<std::int32_t> records;  // to print, in the order chosen
    std::vector<SkippedCard> skipped;
};

// Sorts the chosen records into those that can be printed and those left out: deleted or
// unreadable records, records without an address or without a name (a card without them
// cannot be sent), and, with excludeHandMarks, records whose card mark 1 holds a mark typed
// by hand (anything but blank and "1", such as "x" for a household in mourning).
CardRunPlan PlanCardRun(const AddressFile& file, const std::vector<std::int32_t>& chosen,
                        bool excludeHandMarks);

// The user's text that lists the records left out (at most a screenful of them).
std::string SkippedText(const std::vector<SkippedCard>& skipped);

// The run's pages as printing would print them (the cards, then with labels the label
// sheets of the same records), on the given printer and without marking anything: what the
// preview shows. The label-sheet state is left as it was.
void PrintCardPages(Context& context, TextPrinter& printer, const AddressFile& file,
                    const std::vector<std::int32_t>& records, bool labels);

struct CardRunResult {
    int printed = 0;
    std::vector<std::int32_t> marked;      // card mark 1 set, in the file
    std::vector<std::int32_t> markFailed;  // printed, but the mark could not be written
    bool stopped = false;                  // the progress receiver asked to stop
    std::int32_t unreadable = 0;           // a record that could not be read ended the run
};

// Prints every record of the plan as a card in the current single-sheet format, all into
// one output (the printer is held for the run), each card followed by its mark: one record
// write that sets card mark 1 to "1" and leaves the other 511 bytes as stored. progress is
// told the number of cards printed; when it asks to stop, the run ends after the card in
// hand, so exactly the printed cards are marked. With labels, the printed records then go
// onto the label sheet, which is ended. The marks are synced at the end.
CardRunResult PrintCardRun(Context& context, AddressFile& file, const CardRunPlan& plan, bool labels,
                           const ProgressFunction& progress = {});
