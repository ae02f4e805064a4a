#include "printing/label_sheet.h"

#include <algorithm>

#include "core/cp932.h"
#include "core/text.h"
#include "printing/label_buffer.h"
#include "printing/millimetre_labels.h"
#include "printing/name_rules.h"

namespace {

void PrintEmptyLines(TextPrinter& printer, long long count)
{
    for (long long i = 0; i < count; ++i) printer.PrintEmptyLine();
}

// The address in up to three lines of one label; a line that gets nothing blanks its slot
// and leaves the lines below it untouched.
void PlaceAddress(LabelSheetState& sheet, long long column, int width, std::string rest)
{
    const std::string slotBlanks(static_cast<size_t>(std::max(width, 0)), ' ');
    for (int line = LabelSheetState::kAddress1; line <= LabelSheetState::kAddress3; ++line) {
        const int length = FitLength(rest, width);
        if (length <= 0) {
            PlaceText(sheet.lines[line], column, width, slotBlanks);
            return;
        }
        PlaceText(sheet.lines[line], column, width, LeftChars(rest, length) + slotBlanks);
        rest = TrimLeftBlanks(MidChars(rest, length + 1));
    }
}

// The printed name with its suffix, in two lines when it is wider than the label. A joint
// name breaks between its people, as many on the first line as fit.
void PlaceName(LabelSheetState& sheet, long long column, int width, const std::vector<std::string>& people)
{
    const auto first = people.begin();
    auto rest = first + 1;
    while (rest != people.end() && ByteWidth(PeopleInOneLine({first, rest + 1})) <= width) ++rest;
    if (rest != people.end() && ByteWidth(*first) <= width) {
        PlaceText(sheet.lines[LabelSheetState::kName1], column, width,
                  TrimBlanks(PeopleInOneLine({first, rest})));
        PlaceText(sheet.lines[LabelSheetState::kName2], column, width,
                  TrimBlanks(PeopleInOneLine({rest, people.end()})));
        return;
    }
    const std::string name = TrimBlanks(PeopleInOneLine(people));
    if (ByteWidth(name) <= width) {
        PlaceText(sheet.lines[LabelSheetState::kName1], column, width, name);
        return;
    }
    const int length = FitLength(name, width);
    PlaceText(sheet.lines[LabelSheetState::kName1], column, width, LeftChars(name, length));
    if (CharCount(name) > length)
        PlaceText(sheet.lines[LabelSheetState::kName2], column, width,
                  TrimLeftBlanks(MidChars(name, length + 1)));
}

}  // namespace

void ResetLabelBuffers(Context& context)
{
    const LabelSheetLayout& layout = context.state.print.LabelLayout;
    const long long length = static_cast<long long>(layout.PaperWidth) - layout.SheetLeftColumns - 1;
    for (std::string& line : context.state.labels.lines)
        line.assign(static_cast<size_t>(std::max(length, 0LL)), ' ');
    context.state.labels.sheetPage = {};
    context.state.labels.nextPosition = 0;
}

void AddLabel(Context& context, const AddressToPrint& address)
{
    if (context.state.print.paper.labelsInMillimetres) {
        AddMillimetreLabel(context, address);
        return;
    }
    if (TrimRightBlanks(address.name).empty()) return;
    const PrintSettings& settings = context.state.print;
    const LabelSheetLayout& layout = settings.LabelLayout;
    LabelSheetState& sheet = context.state.labels;
    const int width = layout.LabelWidth;

    ++sheet.LabelsWaiting;
    const long long column =
        static_cast<long long>(sheet.LabelsWaiting - 1) * (static_cast<long long>(width) + layout.LabelGap) +
        1;
    if (!address.postalCode.empty())
        PlaceText(sheet.lines[LabelSheetState::kPostalCode], column, width, address.postalCode);
    PlaceAddress(sheet, column, width, address.address);
    PlaceName(
        sheet, column, width,
        NamePeople(AlternativeName(address.name, settings.AlternativeNameOption), Honorific(address.id)));

    if (sheet.LabelsWaiting == layout.LabelsPerRow) {
        ++sheet.RowsPrinted;
        sheet.LabelsWaiting = 0;
        PrintLabelRow(context);
    }
}

void PrintLabelRow(Context& context)
{
    const LabelSheetLayout& layout = context.state.print.LabelLayout;
    LabelSheetState& sheet = context.state.labels;
    TextPrinter& printer = context.platform.printer;
    const int margin = std::max(layout.SheetLeftColumns, 0);
    const auto printLine = [&](int line) { printer.PrintLine(margin, DecodeCp932(sheet.lines[line])); };
    printer.SetPaper(context.state.print.paper.labelSheet.paper);

    if (sheet.RowsPrinted == 1) PrintEmptyLines(printer, layout.SheetTopLines);
    printLine(LabelSheetState::kPostalCode);
    PrintEmptyLines(printer, static_cast<long long>(layout.LinesAfterPostalCode) + 1);
    printLine(LabelSheetState::kAddress1);
    printLine(LabelSheetState::kAddress2);
    printLine(LabelSheetState::kAddress3);
    PrintEmptyLines(printer, static_cast<long long>(layout.LinesAfterAddress) + 1);
    printLine(LabelSheetState::kName1);
    printLine(LabelSheetState::kName2);
    PrintEmptyLines(printer, static_cast<long long>(layout.LinesAfterRow) - 1);

    ResetLabelBuffers(context);
    sheet.LabelsWaiting = 0;
    if (sheet.RowsPrinted >= layout.RowsPerSheet) {
        sheet.RowsPrinted = 0;
        printer.EndJob();
    }
}

void FlushLabels(Context& context)
{
    if (context.state.print.paper.labelsInMillimetres) {
        FlushMillimetreLabels(context);
        return;
    }
    LabelSheetState& sheet = context.state.labels;
    if (sheet.LabelsWaiting != 0) {
        ++sheet.RowsPrinted;
        sheet.LabelsWaiting = 0;
        PrintLabelRow(context);
    }
    if (sheet.RowsPrinted != 0) context.platform.printer.EndJob();
}
