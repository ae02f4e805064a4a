#include "printing/label_sheet.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "tests/support/test_world.h"

namespace {

// Three labels of 20 columns with gaps of 2 on buffers of 67 columns after 2 blank columns.
class LabelSheetTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        LabelSheetLayout& layout = world.state.print.LabelLayout;
        layout.PaperWidth = 70;
        layout.SheetTopLines = 1;
        layout.SheetLeftColumns = 2;
        layout.LabelWidth = 20;
        layout.LinesAfterRow = 1;
        layout.RowsPerSheet = 2;
        layout.LabelsPerRow = 3;
        layout.LabelGap = 2;
        layout.LinesAfterPostalCode = 0;
        layout.LinesAfterAddress = 0;
        Reset();
    }

    void Reset()
    {
        ResetLabelBuffers(world.context);
        world.state.labels.LabelsWaiting = 0;
        world.state.labels.RowsPrinted = 0;
    }

    void Add(const std::string& name, const std::string& postalCode = "", const std::string& address = "",
             const std::string& id = "")
    {
        AddLabel(world.context, {id, name, postalCode, address});
    }

    // One printed buffer line of the default layout: the margin, three slots and the rest.
    static std::string Line(const std::string& a, const std::string& b = "", const std::string& c = "")
    {
        return "  " + FitToWidth(a, 20) + "  " + FitToWidth(b, 20) + "  " + FitToWidth(c, 20) + "   ";
    }

    std::vector<std::string>& printed() { return world.printer.current; }
    LabelSheetState& sheet() { return world.state.labels; }
};

TEST_F(LabelSheetTest, ThreeAcrossPrintsTheRowAtTheThirdLabel)
{
    Add("山田太郎", "100-0001", "東京都千代田区 丸の内1-1-1 ビル");
    Add("中村商事", "530-0001", "大阪府大阪市北区梅田", "9");
    EXPECT_TRUE(printed().empty());
    EXPECT_EQ(sheet().LabelsWaiting, 2);
    Add("佐藤先生", "", "", "S");

    const std::vector<std::string> expected = {
        "",  // SheetTopLines before the first row of a sheet
        Line("100-0001", "530-0001"),
        "",
        Line("東京都千代田区 丸の", "大阪府大阪市北区梅田"),
        Line("内1-1-1 ビル"),
        Line(""),
        "",
        Line("山田太郎 様", "中村商事 御中", "佐藤先生 先生"),
        Line(""),
    };
    EXPECT_EQ(printed(), expected);
    EXPECT_EQ(sheet().LabelsWaiting, 0);
    EXPECT_EQ(sheet().RowsPrinted, 1);
    EXPECT_TRUE(world.printer.jobs.empty()) << "the sheet goes on";
    EXPECT_EQ(sheet().lines[LabelSheetState::kName1], std::string(67, ' ')) << "buffers are reset";
}

TEST_F(LabelSheetTest, RowsPerSheetEndsTheJobAndTheNextSheetStartsWithTopLines)
{
    world.state.print.LabelLayout.SheetTopLines = 2;
    for (int i = 0; i < 9; ++i) Add("名前");
    ASSERT_EQ(world.printer.jobs.size(), 1u);
    EXPECT_EQ(world.printer.jobs[0].size(), 2u + 8u + 8u);
    EXPECT_EQ(world.printer.jobs[0][0], "");
    EXPECT_EQ(world.printer.jobs[0][1], "");
    EXPECT_EQ(world.printer.jobs[0][2], Line(""));
    EXPECT_EQ(world.printer.jobs[0][10], Line("")) << "the second row has no top lines";
    EXPECT_EQ(sheet().RowsPrinted, 1);
    ASSERT_EQ(printed().size(), 2u + 8u);
    EXPECT_EQ(printed()[0], "");
    EXPECT_EQ(printed()[1], "");
}

TEST_F(LabelSheetTest, LineFeedSettingsGiveTheirEmptyLines)
{
    LabelSheetLayout& layout = world.state.print.LabelLayout;
    layout.SheetTopLines = 0;
    layout.LinesAfterPostalCode = 2;
    layout.LinesAfterAddress = 1;
    layout.LinesAfterRow = 4;
    layout.LabelsPerRow = 1;
    Add("名前", "123");
    const std::string e;
    const std::vector<std::string> expected = {
        Line("123"), e, e, e, Line(""), Line(""), Line(""), e, e, Line("名前 様"), Line(""), e, e, e};
    EXPECT_EQ(printed(), expected);
}

TEST_F(LabelSheetTest, FlushPrintsAWaitingRowAndEndsTheJobOnce)
{
    Add("山田太郎");
    FlushLabels(world.context);
    ASSERT_EQ(world.printer.jobs.size(), 1u);
    EXPECT_EQ(world.printer.jobs[0].size(), 9u);
    EXPECT_EQ(world.printer.jobs[0][7], Line("山田太郎 様"));
    EXPECT_EQ(sheet().LabelsWaiting, 0);
    EXPECT_EQ(sheet().RowsPrinted, 1) << "the count stays for the caller to reset";

    FlushLabels(world.context);
    EXPECT_EQ(world.printer.jobs.size(), 1u);
    EXPECT_TRUE(printed().empty());
}

TEST_F(LabelSheetTest, FlushWithNothingWaitingEndsAJobHoldingRows)
{
    for (int i = 0; i < 3; ++i) Add("名前");
    EXPECT_TRUE(world.printer.jobs.empty());
    FlushLabels(world.context);
    ASSERT_EQ(world.printer.jobs.size(), 1u);
    EXPECT_EQ(world.printer.jobs[0].size(), 9u);
}

TEST_F(LabelSheetTest, AnEmptyNameTakesNoPosition)
{
    Add("   ", "100-0001", "東京都");
    EXPECT_EQ(sheet().LabelsWaiting, 0);
    EXPECT_EQ(sheet().lines[LabelSheetState::kPostalCode], std::string(67, ' '));
}

TEST_F(LabelSheetTest, LongNamesGoOnTwoLinesAndTheRestIsLost)
{
    world.state.print.LabelLayout.LabelsPerRow = 1;
    const std::string name = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";
    Add(name);
    EXPECT_EQ(printed()[7], Line("あいうえおかきくけこ"));
    EXPECT_EQ(printed()[8], Line("さしすせそたちつてと"));
}

TEST_F(LabelSheetTest, AlternativeNameOptionChoosesThePrintedName)
{
    world.state.print.AlternativeNameOption = 1;
    Add("鈴木一郎(イチロー)");
    world.state.print.AlternativeNameOption = 0;
    Add("(ペン)");
    Add("山田", "", "", "0");
    EXPECT_EQ(printed()[7], Line("イチロー 様", "様", "山田"));
}

TEST_F(LabelSheetTest, ZeroLabelWidthLeavesEveryLineBlank)
{
    world.state.print.LabelLayout.LabelWidth = 0;
    world.state.print.LabelLayout.LabelGap = 0;
    for (int i = 0; i < 3; ++i) Add("山田", "100", "東京都千代田区丸の内");
    ASSERT_EQ(printed().size(), 9u);
    for (size_t i = 1; i < printed().size(); ++i) EXPECT_TRUE(TrimBlanks(printed()[i]).empty()) << i;
}

TEST_F(LabelSheetTest, WhatDoesNotFitTheBuffersIsDropped)
{
    // Buffers of 29 columns: the second label has room for 7, the third none.
    world.state.print.LabelLayout.PaperWidth = 30;
    world.state.print.LabelLayout.SheetLeftColumns = 0;
    Reset();
    Add("山田太郎", "100-0001");
    Add("山田太郎", "200-0002");
    Add("山田太郎", "300-0003");
    ASSERT_EQ(printed().size(), 9u);
    EXPECT_EQ(printed()[1], FitToWidth("100-0001", 22) + "200-000");
    EXPECT_EQ(printed()[7], FitToWidth("山田太郎 様", 22) + "山田太 ");
    for (const std::string& line : printed()) EXPECT_TRUE(line.empty() || ByteWidth(line) == 29);
}

TEST_F(LabelSheetTest, NoPaperWidthOrOutlandishNumbersDoNotFail)
{
    LabelSheetLayout& layout = world.state.print.LabelLayout;
    const LabelSheetLayout layouts[] = {
        {0, 0, 0, 20, 0, 1, 3, 2, 0, 0},
        {10, -5, 32767, 20, -3, -1, 2, 0, -32768, -32768},
        {32767, 0, -32768, 32767, 0, 0, 32767, -32768, 0, 0},
        {80, 0, 0, 30, 0, 1, 2, -40, 0, 0},
        {80, 0, 0, -10, 0, 1, 2, 5, 0, 0},
        {80, 0, 0, 10, 0, 1, 0, 5, 0, 0},
    };
    for (const LabelSheetLayout& candidate : layouts) {
        layout = candidate;
        Reset();
        for (int i = 0; i < 5; ++i) Add("山田太郎(ペン)", "100-0001", "東京都千代田区 丸の内1-1-1 ビル");
        FlushLabels(world.context);
        world.printer.EndJob();
        for (const std::string& line : sheet().lines)
            EXPECT_EQ(static_cast<long long>(line.size()),
                      std::max(0LL, 0LL + layout.PaperWidth - layout.SheetLeftColumns - 1));
    }
}

TEST_F(LabelSheetTest, LabelsStartAtTheirSlotsInTheBuffers)
{
    Add("一", "1");
    Add("二", "2");
    const std::string& postal = sheet().lines[LabelSheetState::kPostalCode];
    EXPECT_EQ(postal[0], '1');
    EXPECT_EQ(postal[22], '2');
    Add("三", "3");
    EXPECT_EQ(printed()[1][2 + 44], '3');
}

}  // namespace

namespace {

TEST_F(LabelSheetTest, AJointNameIsPlacedInOneLineWithAnHonorificForEachGivenName)
{
    Add("林 学・恵");
    Add("林　学・恵", "", "", "0");
    Add("林 学・恵・実");
    FlushLabels(world.context);
    EXPECT_EQ(world.printer.jobs.back()[7], Line("林 学 様　恵 様", "林　学　恵", "林 学 様　恵 様"));
    EXPECT_EQ(world.printer.jobs.back()[8], Line("", "", "実 様"))
        << "the people that pass the label on the second";
    sheet().RowsPrinted = 0;            // a fresh sheet
    Add("鈴木　一郎・恵美子");          // 26 bytes in one line
    Add("長谷川一郎太郎次郎三郎・恵");  // no blank: one name, cut as any
    FlushLabels(world.context);
    EXPECT_EQ(world.printer.jobs.back()[7], Line("鈴木　一郎 様", "長谷川一郎太郎次郎三"));
    EXPECT_EQ(world.printer.jobs.back()[8], Line("恵美子 様", "郎・恵 様"));
}

}  // namespace
