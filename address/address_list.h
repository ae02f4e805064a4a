#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "address/address_file.h"

// The conditions of the address list, as CP932 bytes. An empty text sets no condition.
struct SelectionConditions {
    std::string startId, endId, postalCode, address, name, phone;
    // A condition holds a character that CP932 cannot store, so no record can meet it.
    bool impossible = false;

    // From the six boxes as typed (UTF-8): start ID, end ID, postal code, address, name, phone.
    static SelectionConditions FromTexts(const std::string& startId, const std::string& endId,
                                         const std::string& postalCode, const std::string& address,
                                         const std::string& name, const std::string& phone);
};

// True when the stored record is live and meets every condition: the ID byte within the
// start and end texts (compared by character code), the postal-code slot beginning with
// its text, and the name slot, the phone 1 slot and the trimmed address containing theirs.
// Containment takes double-byte characters whole: a match starts on a character boundary.
bool SelectRecord(std::string_view record, const SelectionConditions& conditions);

// One line of the list, CP932 bytes: the ID byte, a blank, the first 30 bytes of the name
// slot, a blank, the phone 1 slot, a blank, the address slot (124 bytes). A double-byte
// character cut at the end of a piece becomes a blank.
std::string ListLine(std::string_view record);

// Told the record number the scan has reached and how many records matched so far; returns
// false to stop the scan.
using ScanProgress = std::function<bool(std::int32_t recordNo, int hits)>;
// Told each matching record (its number, its bytes and the count of matches with it);
// returns false to end the scan there.
using ScanMatch = std::function<bool(std::int32_t recordNo, std::string_view record, int hits)>;

struct ScanResult {
    int hits = 0;
    bool readFailed = false;
    bool stopped = false;  // the progress receiver asked to stop
};

// Scans from current + 1 on, reading the file in large blocks. current ends on the last
// record number examined: the record where onMatch ended the scan, or the first number past
// the whole records of the file (or of a failed read).
ScanResult ScanRecords(const AddressFile& file, const SelectionConditions& conditions, std::int32_t& current,
                       const ScanMatch& onMatch, const ScanProgress& progress = {});

inline constexpr int kPageLines = 300;

// One page of the list: up to 300 lines and the record number of each (LineRecordNo).
struct ListPage {
    std::vector<std::string> lines;  // UTF-8
    std::vector<std::int32_t> LineRecordNo;
    bool more = false;  // cut at the page limit: "次頁あります"
    bool readFailed = false;
};

// The next page from current + 1 on; current ends on the last record number examined.
ListPage FillListPage(const AddressFile& file, const SelectionConditions& conditions, std::int32_t& current,
                      const ScanProgress& progress = {});
// The same scan in up to `parts` parts side by side, its page the one a single scan fills.
ListPage FillListPageInParts(const AddressFile& file, const SelectionConditions& conditions,
                             std::int32_t& current, const ScanProgress& progress, int parts);

// Paging between the list and its selection window.
enum class PageRequest { None, Previous, Next };

// "前頁" restarts the scan 600 numbers before the last one examined, which is two full pages
// back when every record matches.
inline constexpr std::int32_t kPreviousPageStep = 2 * kPageLines;
inline bool HasPreviousPage(std::int32_t current)
{
    return current > kPreviousPageStep - 1;
}
inline bool HasNextPage(std::int32_t current, std::int32_t recordCount)
{
    return current < recordCount;
}

// The list window's caption for a page that ended on record number current.
std::string ListCaption(const ListPage& page, std::int32_t current);
