#include "core/print_settings.h"

#include "core/fields.h"
#include "core/input_fields.h"

namespace {
// Settings are 16-bit numbers in the files' world; keep them in that range.
int ToSettingNumber(long long value)
{
    if (value > 32767) return 32767;
    if (value < -32768) return -32768;
    return static_cast<int>(value);
}
}  // namespace

int& LabelSheetLayout::At(int i)
{
    int* values[kCount] = {&PaperWidth,           &SheetTopLines,    &SheetLeftColumns, &LabelWidth,
                           &LinesAfterRow,        &RowsPerSheet,     &LabelsPerRow,     &LabelGap,
                           &LinesAfterPostalCode, &LinesAfterAddress};
    return *values[i];
}

int LabelSheetLayout::At(int i) const
{
    return const_cast<LabelSheetLayout*>(this)->At(i);
}

void ReadFormatsText(PrintSettings& settings, const std::string& text)
{
    InputFields input(text);
    for (SingleSheetFormat& format : settings.SingleSheetFormats) {
        std::string name;
        if (!input.NextText(name)) return;
        format.FormatName = name;
        long long value = 0;
        if (!input.NextNumber(value)) return;
        format.LeftMargin = ToSettingNumber(value);
        if (!input.NextNumber(value)) return;
        format.TopMargin = ToSettingNumber(value);
        if (!input.NextNumber(value)) return;
        format.LinesAfterAddressee = ToSettingNumber(value);
    }
}

void ReadLabelLayoutText(PrintSettings& settings, const std::string& text)
{
    InputFields input(text);
    for (int i = 0; i < LabelSheetLayout::kCount; ++i) {
        long long value = 0;
        if (!input.NextNumber(value)) return;
        settings.LabelLayout.At(i) = ToSettingNumber(value);
    }
}

void ReadSenderLines(PrintSettings& settings, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        const Fields f = SplitFields(line);
        if (f[0] == "〒")
            settings.sender.postalCode = f[1];
        else if (f[0] == "住所１")
            settings.sender.line1 = f[1];
        else if (f[0] == "住所２")
            settings.sender.line2 = f[1];
        else if (f[0] == "差出人")
            settings.sender.name = f[1];
        else if (f[0] == "印刷後")
            settings.AfterPrintOption = f[1];
    }
}
