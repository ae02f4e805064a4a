#include "core/paper_settings.h"

#include <gtest/gtest.h>

TEST(PaperSettingsFiles, WhatIsWrittenReadsBackAndBadLinesKeepTheValuesBefore)
{
    PaperSettings written;
    written.formats[0] = {{100, 148}, SheetLayout::Vertical, "IPAMincho", 0.5, -1.25};
    written.formats[10] = {{235, 120}, SheetLayout::Text, "Font, with comma", 0, 0};
    written.formats[3].senderCode = SenderCode::None;
    written.formats[3].senderSide = SenderSide::Back;
    written.formats[3].numbers = VerticalNumbers::Across;
    written.labelsInMillimetres = true;
    written.labelSheet = {"", {210, 297}, 4, 11, 48.3, 25.4, 8.4, 8.8, 48.3, 25.4, 2};
    written.savedSheets = {{"うちの,ラベル", {216, 279}, 2, 5, 101.6, 50.8, 4.8, 12.7, 106, 50.8, 3}};
    PaperSettings read;
    ReadPaperLines(read, PaperFileLines(written));
    ReadLabelSheetLines(read, LabelSheetFileLines(written));
    EXPECT_EQ(read.formats, written.formats);
    EXPECT_EQ(read.labelsInMillimetres, true);
    EXPECT_EQ(read.labelSheet, written.labelSheet);
    EXPECT_EQ(read.savedSheets, written.savedSheets);
    EXPECT_EQ(PaperFileLines(written)[0], "単票0：100,148,縦,0.5,-1.25,IPAMincho");

    PaperSettings kept = read;
    ReadPaperLines(kept,
                   {"単票0：5,148,縦,0,0,X", "単票1：100,abc,縦,0,0,X", "単票11：100,148,縦,0,0,X",
                    "単票2：100,148,斜め,0,0,X", "単票3：100,148,縦,99,0,X", "ラベル用紙：210", "ゴミ", ""});
    EXPECT_EQ(kept.formats, read.formats);
    EXPECT_EQ(kept.labelSheet.paper, read.labelSheet.paper);
    ReadPaperLines(
        kept, {"宛名面3：枠,表", "宛名面3：枠,横,漢数字", "宛名面11：枠,表,漢数字", "宛名面：枠,表,漢数字"});
    EXPECT_EQ(kept.formats, read.formats) << "a side line that does not read as a whole keeps the values";
    // A file as older programs wrote it: every format's sender and numbers as they were.
    PaperSettings old;
    ReadPaperLines(old, {"単票0：100,148,縦,0,0,IPAMincho", "ラベル用紙：210,297"});
    EXPECT_EQ(old.formats[0].senderCode, SenderCode::Automatic);
    EXPECT_EQ(old.formats[0].senderSide, SenderSide::Automatic);
    EXPECT_EQ(old.formats[0].numbers, VerticalNumbers::Digits);
    ReadLabelSheetLines(kept, {"ラベル寸法：0,11,48.3,25.4,8.4,8.8,48.3,25.4,2", "登録シート：210,297,3,8"});
    EXPECT_EQ(kept.labelSheet, read.labelSheet) << "no sheet of zero columns";
    EXPECT_TRUE(kept.savedSheets.empty()) << "a short saved sheet is left out";
}
