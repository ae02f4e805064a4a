/*
 * Prints the address shown in the boxes, or the addresses a scan selects, as single sheets or
 * labels. Whatever the source, the fields are first reduced to an AddressToPrint, which the sheet
 * and label routines take. Actions that print labels settle the used labels through AskUsedLabels
 * before the first AddLabel, and the batch ones flush the last row at the end. The scans share the
 * book's CurrentRecordNo by reference, so running one moves the book's position.
 */
#include "address/address_printing.h"

#include <algorithm>

#include "core/text.h"
#include "printing/label_sheet.h"
#include "printing/millimetre_labels.h"
#include "printing/single_sheet.h"

AddressToPrint AddressOf(const AddressFields& fields)
{
    return {fields[AddressField::Id], fields[AddressField::Name], fields[AddressField::PostalCode],
            fields[AddressField::Address]};
}

namespace {

// A record that cannot be read ends a scan: the user is told, so the end of what was printed
// or listed is not taken for the end of the file.
void TellUnreadable(Context& context, std::int32_t recordNo, const std::string& title)
{
    context.platform.dialogs.Tell("住所ﾌｧｲﾙの" + std::to_string(recordNo) + "番が読めません。", title);
}

void PrintCopies(AddressBook& book)
{
    Context& context = book.GetContext();
    int& copies = context.state.print.CopiesSetting;
    if (copies < 1) copies = 1;
    const AddressToPrint address = AddressOf(book.fields);
    for (int i = 0; i < copies; ++i) PrintSingleSheet(context, address);
}

void AdvanceAfterPrinting(AddressBook& book)
{
    // The option is tested first, so LeaveShownRecord is not called when no advance is wanted;
    // when it returns false, the shown record stays.
    if (book.GetContext().state.print.AfterPrintOption == "1" && book.LeaveShownRecord())
        book.AdvanceToNextLive();
}

}  // namespace

void PrintShownSheets(AddressBook& book)
{
    PrintCopies(book);
    AdvanceAfterPrinting(book);
}

void PrintNewYearCard(AddressBook& book)
{
    PrintCopies(book);
    // Set before the write below, which takes its values from the boxes.
    book.fields[AddressField::CardMark1] = "1";
    const std::int32_t current = book.CurrentRecordNo();
    // With 120 records, numbers 1 to 120 are rewritten, while 0 and 121 have no stored record to
    // replace.
    if (current >= 1 && current <= book.File().RecordCount()) book.WriteShownRecord("賀状");
    AdvanceAfterPrinting(book);
}

void PreviewShownSheet(AddressBook& book)
{
    Context& context = book.GetContext();
    const AddressToPrint address = AddressOf(book.fields);
    context.platform.printer.Preview("印刷プレビュー", [&](TextPrinter& printer) {
        PrintSheet(printer, context.state.print, address);
        printer.EndJob();
    });
}

void AddShownLabel(AddressBook& book)
{
    AskUsedLabels(book.GetContext());
    AddLabel(book.GetContext(), AddressOf(book.fields));
    AdvanceAfterPrinting(book);
}

void PrintSenderLabels(AddressBook& book)
{
    Context& context = book.GetContext();
    const std::string reply =
        context.platform.dialogs.InputBox("差出人名のラベル枚数を入力", "差出人ラベル作成");
    // A reply of 40000 is cut to 32767; negative numbers pass through unchanged.
    const long long count = std::min<long long>(ReadNumber(reply), kMostSenderLabels);
    // The sender's data take the boxes' place.
    if (count == 0 || !book.LeaveShownRecord()) return;
    // A negative count adds no labels, yet the steps below still show the sender and flush the
    // sheet.
    if (count >= 1) AskUsedLabels(context);
    const SenderAddress& sender = context.state.print.sender;
    AddressFields values;
    values[AddressField::Id] = "0";
    values[AddressField::PostalCode] = sender.postalCode;
    values[AddressField::Address] = sender.line1 + " " + sender.line2;
    values[AddressField::Name] = sender.name;
    book.ShowUnstoredFields(values);
    const AddressToPrint address = AddressOf(values);
    for (long long i = 0; i < count; ++i) AddLabel(context, address);
    FlushLabels(context);
    context.state.labels.RowsPrinted = 0;
}

bool PrintMatchingLabels(AddressBook& book, const SelectionConditions& conditions,
                         const ScanProgress& progress)
{
    Context& context = book.GetContext();
    if (!context.platform.dialogs.Confirm("ﾋｯﾄしたﾃﾞｰﾀをすべて印刷しますか？", "ラベル印刷")) return false;
    AskUsedLabels(context);
    std::int32_t& current = book.CurrentRecordNo();
    // The scan starts at current + 1, so zero makes it begin with record 1; after 120 whole
    // records it leaves 121 here.
    current = 0;
    std::int32_t lastPrinted = 0;
    const ScanResult scan = ScanRecords(
        book.File(), conditions, current,
        [&](std::int32_t number, std::string_view record, int) {
            AddressRecord bytes;
            // The scan hands over exactly one whole record, so the copy fills the array.
            std::copy(record.begin(), record.end(), bytes.begin());
            AddLabel(context, AddressOf(DecodeRecord(bytes)));
            lastPrinted = number;
            return true;
        },
        progress);
    FlushLabels(context);
    // After a failed read, current holds the number of the record that could not be read.
    if (scan.readFailed) TellUnreadable(context, current, "ラベル印刷");
    // The boxes show the last printed record apart from CurrentRecordNo, so "保存" asks
    // before writing them anywhere.
    if (lastPrinted > 0) {
        // Copied because current refers to the book's own number, which the calls below could
        // change.
        const std::int32_t scanEnd = current;
        book.ClearFields();
        book.ShowAfterBatch(lastPrinted, scanEnd);
    }
    // Also returned when the scan was stopped or hit an unreadable record.
    return true;
}

ListPage FillBookListPage(AddressBook& book, const SelectionConditions& conditions,
                          const ScanProgress& progress)
{
    ListPage page = FillListPage(book.File(), conditions, book.CurrentRecordNo(), progress);
    FlushLabels(book.GetContext());
    if (page.readFailed) TellUnreadable(book.GetContext(), book.CurrentRecordNo(), "住所一覧");
    return page;
}
