#include "printing/single_sheet.h"

#include <algorithm>

#include "core/text.h"
#include "printing/name_rules.h"

namespace {

// The addressee's address lines are this wide whatever the format.
constexpr int kAddressWidth = 35;
constexpr int kAddressLines = 3;

const SingleSheetFormat& CurrentSheetFormat(const PrintSettings& settings)
{
    const int index = std::clamp(settings.CurrentFormat, 0, PrintSettings::kFormats - 1);
    return settings.SingleSheetFormats[static_cast<size_t>(index)];
}

void PrintEmptyLines(TextPrinter& printer, int count)
{
    for (int i = 0; i < count; ++i) printer.PrintEmptyLine();
}

}  // namespace

void PrintSingleSheet(Context& context, const AddressToPrint& address)
{
    const std::string name = TrimRightBlanks(address.name);
    if (name.empty()) return;
    const PrintSettings& settings = context.state.print;
    const SingleSheetFormat& format = CurrentSheetFormat(settings);
    TextPrinter& printer = context.platform.printer;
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
    print(AlternativeName(name, settings.AlternativeNameOption) + Honorific(TrimRightBlanks(address.id)));
    PrintEmptyLines(printer, format.LinesAfterAddressee);

    const SenderAddress& sender = settings.sender;
    print(sender.postalCode);
    print(sender.line1);
    print(sender.line2);
    printer.PrintEmptyLine();
    print(sender.name);
    printer.EndJob();
}
