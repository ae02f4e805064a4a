#include "printing/single_sheet.h"

#include <algorithm>

#include "core/text.h"
#include "printing/name_rules.h"
#include "printing/paper_sizes.h"
#include "printing/vertical_address_side.h"

namespace {

// The addressee's address lines are this wide whatever the format.
constexpr int kAddressWidth = 35;
constexpr int kAddressLines = 3;
// The postal code, the address lines, an empty line and the name come before the gap.
constexpr int kLinesBeforeSender = 1 + kAddressLines + 2;

size_t CurrentIndex(const PrintSettings& settings)
{
    return static_cast<size_t>(std::clamp(settings.CurrentFormat, 0, PrintSettings::kFormats - 1));
}

void PrintEmptyLines(TextPrinter& printer, int count)
{
    for (int i = 0; i < count; ++i) printer.PrintEmptyLine();
}

}  // namespace

void PrintSingleSheet(Context& context, const AddressToPrint& address)
{
    PrintSheet(context.platform.printer, context.state.print, address);
}

void PrintSheet(TextPrinter& printer, const PrintSettings& settings, const AddressToPrint& address)
{
    const std::string name = TrimRightBlanks(address.name);
    if (name.empty()) return;
    const size_t index = CurrentIndex(settings);
    const SingleSheetFormat& format = settings.SingleSheetFormats[index];
    const FormatPaper& paper = settings.paper.formats[index];
    const bool senderOnBack = SenderSideOf(paper) == SenderSide::Back;
    printer.SetPaper(paper.paper);
    if (paper.layout == SheetLayout::Vertical) {
        printer.PrintPage(
            VerticalAddressSide(address, settings.sender, paper, settings.AlternativeNameOption));
        if (senderOnBack) printer.PrintPage(VerticalSenderBack(settings.sender, paper));
        printer.EndJob();
        return;
    }
    const int margin = std::max(format.LeftMargin, 0);
    const auto print = [&](const std::string& text) { printer.PrintLine(margin, text); };

    PrintEmptyLines(printer, format.TopMargin);
    print(TrimRightBlanks(address.postalCode));
    std::string rest = TrimRightBlanks(address.address);
    for (int line = 0; line < kAddressLines; ++line) {
        const int length = FitLength(rest, kAddressWidth);
        if (length <= 0) {
            printer.PrintEmptyLine();
            continue;
        }
        print(LeftChars(rest, length));
        rest = CharCount(rest) > length ? TrimLeftBlanks(MidChars(rest, length + 1)) : std::string();
    }
    printer.PrintEmptyLine();
    const std::vector<std::string> nameLines = NameLines(
        AlternativeName(name, settings.AlternativeNameOption), Honorific(TrimRightBlanks(address.id)));
    for (const std::string& line : nameLines) print(line);
    // The further lines of a joint name come out of the gap, so that the sender stays where
    // the format puts it.
    const int extraNameLines = static_cast<int>(nameLines.size()) - 1;
    PrintEmptyLines(printer, std::max(format.LinesAfterAddressee - extraNameLines, 0));

    if (senderOnBack) {
        // The sender at the same height on a page of its own.
        printer.EndJob();
        PrintEmptyLines(printer, std::max(format.TopMargin, 0) + kLinesBeforeSender +
                                     std::max(format.LinesAfterAddressee, extraNameLines));
    }
    const SenderAddress& sender = settings.sender;
    switch (SenderCodeOf(paper)) {
        case SenderCode::Digits:
            print(SenderCodeText(sender.postalCode));
            break;
        case SenderCode::None:
            print("");
            break;
        case SenderCode::Automatic:
        case SenderCode::Boxes:
            print(sender.postalCode);
            break;
    }
    print(sender.line1);
    print(sender.line2);
    printer.PrintEmptyLine();
    print(sender.name);
    printer.EndJob();
}
