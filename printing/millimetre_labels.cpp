#include "printing/millimetre_labels.h"

#include <algorithm>

#include "core/text.h"
#include "printing/name_rules.h"
#include "printing/single_sheet.h"

namespace {

constexpr const char* kLabelFont = "IPAGothic";
// The lines' size: five lines a label (the name a little larger), at most 12 points.
constexpr double kLineSpacing = 1.25, kNameScale = 1.3, kLargestSize = 4.2;

int LabelsOnSheet(const MillimetreSheet& sheet)
{
    return std::max(sheet.columns, 1) * std::max(sheet.rows, 1);
}

// One line at the top left of its box, set smaller when its width (half an em a byte in
// the fixed-pitch face) would pass the box.
void AddLine(PageDrawing& page, const std::string& text, double x, double y, double width, double size)
{
    if (text.empty()) return;
    const int bytes = ByteWidth(text);
    PageText line;
    line.text = text;
    line.font = kLabelFont;
    line.x = x;
    line.y = y;
    line.width = width;
    line.size = bytes > 0 ? std::min(size, 2 * width / bytes) : size;
    page.texts.push_back(line);
}

}  // namespace

LabelRectangle LabelAt(const MillimetreSheet& sheet, int position)
{
    const int columns = std::max(sheet.columns, 1);
    const int column = position % columns, row = position / columns;
    return {sheet.left + column * sheet.pitchX, sheet.top + row * sheet.pitchY, sheet.labelWidth,
            sheet.labelHeight};
}

void DrawLabel(PageDrawing& page, const MillimetreSheet& sheet, int position, const AddressToPrint& address,
               int alternativeNameOption)
{
    const LabelRectangle label = LabelAt(sheet, position);
    const double padding = std::clamp(sheet.padding, 0.0, std::min(label.width, label.height) / 4);
    const double x = label.x + padding, top = label.y + padding;
    const double width = label.width - 2 * padding, height = label.height - 2 * padding;
    if (width <= 0 || height <= 0) return;
    const double size = std::min(kLargestSize, height / ((4 + kNameScale) * kLineSpacing));
    const double pitch = size * kLineSpacing;
    // The address is split as the cell layout splits it, at the columns the label holds.
    const int columns = std::max(1, static_cast<int>(width / (size / 2)));

    AddLine(page, TrimBlanks(address.postalCode), x, top, width, size);
    std::string rest = TrimBlanks(address.address);
    for (int line = 0; line < 3 && !rest.empty(); ++line) {
        const int length = line == 2 ? CharCount(rest) : FitLength(rest, columns);
        if (length <= 0) break;
        AddLine(page, LeftChars(rest, length), x, top + (line + 1) * pitch, width, size);
        rest = CharCount(rest) > length ? TrimLeftBlanks(MidChars(rest, length + 1)) : std::string();
    }
    const std::string name = TrimBlanks(
        NameInOneLine(AlternativeName(address.name, alternativeNameOption), Honorific(address.id)));
    AddLine(page, name, x, top + 4 * pitch + (kLineSpacing - 1) * size, width, size * kNameScale);
}

PageDrawing AlignmentPage(const MillimetreSheet& sheet)
{
    PageDrawing page;
    for (int position = 0; position < LabelsOnSheet(sheet); ++position) {
        const LabelRectangle label = LabelAt(sheet, position);
        page.boxes.push_back({label.x, label.y, label.width, label.height, 0.2, PageBox::Ink::Grey, false});
        DrawLabel(page, sheet, position, kSampleAddress, 0);
    }
    return page;
}

void AskUsedLabels(Context& context)
{
    if (!context.state.print.paper.labelsInMillimetres || context.state.labels.LabelsWaiting != 0) return;
    const std::string reply = context.platform.dialogs.InputBox(
        "最初のシートで使用済みのラベル枚数（0なら1枚目から）", "ラベル印刷");
    SkipUsedLabels(context, ReadNumber(reply));
}

void SkipUsedLabels(Context& context, long long used)
{
    const int last = LabelsOnSheet(context.state.print.paper.labelSheet) - 1;
    context.state.labels.nextPosition = static_cast<int>(std::clamp<long long>(used, 0, last));
}

void AddMillimetreLabel(Context& context, const AddressToPrint& address)
{
    if (TrimRightBlanks(address.name).empty()) return;
    const PrintSettings& settings = context.state.print;
    const MillimetreSheet& sheet = settings.paper.labelSheet;
    LabelSheetState& state = context.state.labels;
    if (state.nextPosition >= LabelsOnSheet(sheet)) state.nextPosition = 0;
    DrawLabel(state.sheetPage, sheet, state.nextPosition++, address, settings.AlternativeNameOption);
    ++state.LabelsWaiting;
    if (state.nextPosition >= LabelsOnSheet(sheet)) FlushMillimetreLabels(context);
}

void FlushMillimetreLabels(Context& context)
{
    LabelSheetState& state = context.state.labels;
    if (state.LabelsWaiting == 0) return;
    TextPrinter& printer = context.platform.printer;
    printer.SetPaper(context.state.print.paper.labelSheet.paper);
    printer.PrintPage(state.sheetPage);
    printer.EndJob();
    state.sheetPage = {};
    state.nextPosition = 0;
    state.LabelsWaiting = 0;
}
