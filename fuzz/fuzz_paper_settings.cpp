// The readers of the paper-settings files ("TOMOKA.PAP", "TOMOKA.LBS") on the same bytes,
// then the vertical address sides (a joint name among them) and backs of every format and an
// alignment page laid out from what they read: sizes
// stay within what the readers accept and every drawn position is a finite number.
#include <cmath>

#include "core/print_settings.h"
#include "fuzz/fuzz_support.h"
#include "printing/millimetre_labels.h"
#include "printing/vertical_address_side.h"

namespace {

void CheckPage(const PageDrawing& page)
{
    for (const PageText& text : page.texts)
        FuzzCheck(std::isfinite(text.x) && std::isfinite(text.y) && std::isfinite(text.size), "finite text");
    for (const PageBox& box : page.boxes)
        FuzzCheck(std::isfinite(box.x) && std::isfinite(box.y), "finite box");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> lines = DecodedLines(AsBytes(data, size));
    PaperSettings settings;
    ReadPaperLines(settings, lines);
    ReadLabelSheetLines(settings, lines);
    for (const FormatPaper& format : settings.formats) {
        FuzzCheck(format.paper.width >= 10 && format.paper.width <= 1000, "paper width in range");
        FuzzCheck(std::abs(format.adjustX) <= 50 && std::abs(format.adjustY) <= 50, "adjustment in range");
    }
    const MillimetreSheet& sheet = settings.labelSheet;
    FuzzCheck(sheet.columns >= 1 && sheet.columns <= 50 && sheet.rows >= 1 && sheet.rows <= 50,
              "sheet counts");
    for (const FormatPaper& format : settings.formats) {
        CheckPage(VerticalAddressSide({"9", "山田(ﾔﾏﾀﾞ)", "100-0001", "東京都 1-2-3 Thunderbirdﾋﾞﾙ8F"},
                                      {"1", "2", "3", "4"}, format, 1));
        CheckPage(VerticalAddressSide({"", "鈴木　一郎・恵子・実", "1000001", "霞ヶ関12-3"},
                                      {"1", "2", "3", "4"}, format, 0));
        CheckPage(VerticalSenderBack({"765-4321", "若葉市1-2", "", "見本"}, format));
    }
    CheckPage(AlignmentPage(sheet));
    return 0;
}
