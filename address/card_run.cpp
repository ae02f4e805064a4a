#include "address/card_run.h"

#include <algorithm>

#include "address/address_printing.h"
#include "core/text.h"
#include "printing/label_sheet.h"
#include "printing/single_sheet.h"

namespace {

// The shown part of a list of records left out; the rest is counted.
constexpr size_t kMostListed = 20;

size_t MarkOffset()
{
    for (const FieldSlot& slot : FieldSlots())
        if (slot.field == AddressField::CardMark1) return static_cast<size_t>(slot.offset);
    return 1;
}

std::optional<AddressToPrint> ReadCard(const AddressFile& file, std::int32_t n, AddressRecord& record)
{
    const std::optional<AddressRecord> read = file.ReadRecord(n);
    if (!read || !IsLive(*read)) return std::nullopt;
    record = *read;
    return AddressOf(DecodeRecord(record));
}

}  // namespace

CardRunPlan PlanCardRun(const AddressFile& file, const std::vector<std::int32_t>& chosen,
                        bool excludeHandMarks)
{
    CardRunPlan plan;
    for (const std::int32_t n : chosen) {
        const std::optional<AddressRecord> record = file.ReadRecord(n);
        if (!record || !IsLive(*record)) {
            plan.skipped.push_back({n, "", "読めません"});
            continue;
        }
        const AddressFields fields = DecodeRecord(*record);
        const std::string& name = fields[AddressField::Name];
        const std::string& mark = fields[AddressField::CardMark1];
        std::string reason;
        if (TrimBlanks(fields[AddressField::Address]).empty())
            reason = "住所なし";
        else if (TrimBlanks(name).empty())
            reason = "氏名なし";
        else if (excludeHandMarks && !mark.empty() && mark != "1")
            reason = "印: " + mark;
        if (reason.empty())
            plan.records.push_back(n);
        else
            plan.skipped.push_back({n, name, reason});
    }
    return plan;
}

std::string SkippedText(const std::vector<SkippedCard>& skipped)
{
    std::string text;
    for (size_t i = 0; i < skipped.size() && i < kMostListed; ++i) {
        const SkippedCard& card = skipped[i];
        text +=
            std::to_string(card.recordNo) + "番 " + LeftChars(card.name, 20) + "（" + card.reason + "）\n";
    }
    if (skipped.size() > kMostListed) text += "ほか" + std::to_string(skipped.size() - kMostListed) + "件\n";
    return text;
}

void PrintCardPages(Context& context, TextPrinter& printer, const AddressFile& file,
                    const std::vector<std::int32_t>& records, bool labels)
{
    AddressRecord record;
    std::vector<AddressToPrint> printed;
    for (const std::int32_t n : records) {
        const std::optional<AddressToPrint> card = ReadCard(file, n, record);
        if (!card) continue;
        PrintSheet(printer, context.state.print, *card);
        if (labels) printed.push_back(*card);
    }
    if (printed.empty()) return;
    const Platform& real = context.platform;
    Platform platform{real.clock, real.random, real.voice, real.dialogs, real.clipboard, real.help, printer};
    Context shown{context.state, context.stage, platform};
    const LabelSheetState before = context.state.labels;
    for (const AddressToPrint& card : printed) AddLabel(shown, card);
    FlushLabels(shown);
    context.state.labels = before;
}

CardRunResult PrintCardRun(Context& context, AddressFile& file, const CardRunPlan& plan, bool labels,
                           const ProgressFunction& progress)
{
    CardRunResult result;
    ProgressThrottle report(progress);
    PrinterHold hold(context.platform.printer);
    const size_t markAt = MarkOffset();
    std::vector<AddressToPrint> printed;
    AddressRecord record;
    for (const std::int32_t n : plan.records) {
        const std::optional<AddressToPrint> card = ReadCard(file, n, record);
        if (!card) {
            result.unreadable = n;
            break;
        }
        PrintSingleSheet(context, *card);
        ++result.printed;
        if (labels) printed.push_back(*card);
        record[markAt] = '1';
        if (file.WriteRecords(n, std::string_view(record.data(), record.size()), false))
            result.marked.push_back(n);
        else
            result.markFailed.push_back(n);
        if (!report(result.printed)) {
            result.stopped = true;
            break;
        }
    }
    for (const AddressToPrint& card : printed) AddLabel(context, card);
    if (!printed.empty()) FlushLabels(context);
    if (!result.marked.empty() && !file.Sync()) {
        result.markFailed.insert(result.markFailed.end(), result.marked.begin(), result.marked.end());
        result.marked.clear();
    }
    return result;
}
