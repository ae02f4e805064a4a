/*
 * Prints single sheets into a test world and checks what reaches its printer: text lines per job,
 * drawn pages and paper sizes. SetUp selects format 2 and a sender, a test then alters the
 * settings it needs, and PrintOne prints one address and hands back the newest job. Lines are
 * checked by index, so the numbers rest on the margins from SetUp. Jobs and pages pile up over the
 * calls within a test.
 */
#include "printing/single_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "printing/label_sheet.h"
#include "tests/support/test_world.h"

namespace {

class SingleSheetTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        PrintSettings& print = world.state.print;
        print.CurrentFormat = 2;
        // Ten blanks at the left, three empty lines on top, five between the addressee's name and
        // the sender. The indexes used below follow: code at 3, address at 4 to 6, name at 8,
        // sender from 3 + 4 + 1 + 1 + 5 = 14 to 18.
        print.SingleSheetFormats[2] = {"ﾊｶﾞｷ 148 X 100", 10, 3, 5};
        print.sender = {"105-0011", "東京都港区1-2", "3F", "鈴木花子"};
    }

    // Returns only the newest job: when one call makes two, the first must be read from
    // world.printer.jobs, and a call that prints nothing gives back the job of an earlier call.
    std::vector<std::string> PrintOne(const AddressToPrint& address)
    {
        PrintSingleSheet(world.context, address);
        EXPECT_TRUE(world.printer.current.empty()) << "the job is ended";
        return world.printer.jobs.empty() ? std::vector<std::string>{} : world.printer.jobs.back();
    }

    // The ten blanks must match the left margin in SetUp. M("") is a line of margin alone, as for
    // an unused address piece, and differs from the "" of a skipped line.
    static std::string M(const std::string& text) { return std::string(10, ' ') + text; }
};

TEST_F(SingleSheetTest, PrintsTheAddresseeAndTheSenderInTheCurrentFormat)
{
    const std::vector<std::string> expected = {
        "",
        "",
        "",
        M("100-0005"),
        M("東京都千代田区 丸の内1-1-1"),
        M("ビル"),
        M(""),
        "",
        M("山田太郎 様"),
        "",
        "",
        "",
        "",
        "",
        M("105-0011"),
        M("東京都港区1-2"),
        M("3F"),
        "",
        M("鈴木花子"),
    };
    EXPECT_EQ(PrintOne({" ", "山田太郎  ", "100-0005  ", "東京都千代田区 丸の内1-1-1 ビル   "}), expected);
}

TEST_F(SingleSheetTest, HonorificFollowsTheIdWithoutTrailingBlanks)
{
    EXPECT_EQ(PrintOne({"9", "中村商事", "", ""})[8], M("中村商事 御中"));
    EXPECT_EQ(PrintOne({"S ", "佐藤", "", ""})[8], M("佐藤 先生"));
    EXPECT_EQ(PrintOne({"0", "田中", "", ""})[8], M("田中"));
}

TEST_F(SingleSheetTest, LongAddressesAreCutIntoPiecesOfThirtyFiveColumns)
{
    const std::string ascii(70, 'a');
    const auto lines = PrintOne({"", "山田", "", ascii});
    EXPECT_EQ(lines[4], M(std::string(35, 'a')));
    EXPECT_EQ(lines[5], M(std::string(35, 'a')));
    EXPECT_EQ(lines[6], M(""));

    // Each kana takes two columns: 17 of them fill 34 and an 18th would end at 36, so the last
    // four go to the next piece.
    const auto wide = PrintOne({"", "山田", "", "あいうえおかきくけこさしすせそたちつてとな"});
    EXPECT_EQ(wide[4], M("あいうえおかきくけこさしすせそたち"));
    EXPECT_EQ(wide[5], M("つてとな"));
}

TEST_F(SingleSheetTest, TheNameIsPrintedWholeWithTheAlternativeNameOption)
{
    const std::string longName(60, 'x');
    EXPECT_EQ(PrintOne({"", longName, "", ""})[8], M(longName + " 様"));
    world.state.print.AlternativeNameOption = 1;
    EXPECT_EQ(PrintOne({"", "山田太郎(ペン)", "", ""})[8], M("ペン 様"));
}

TEST_F(SingleSheetTest, AnEmptyNamePrintsNothing)
{
    PrintSingleSheet(world.context, {"", "   ", "100", "東京都"});
    EXPECT_TRUE(world.printer.jobs.empty());
    EXPECT_TRUE(world.printer.current.empty());
}

TEST_F(SingleSheetTest, NegativeMarginsPrintNoBlanksAndNoLines)
{
    world.state.print.SingleSheetFormats[2] = {"", -4, -3, -5};
    const auto lines = PrintOne({"", "山田", "1", "東京都"});
    // Negative margins count as zero: 19 lines less three on top and five before the sender leave
    // 11, and the name moves from 8 to 5.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[5], "山田 様");
}

TEST_F(SingleSheetTest, ASheetAfterPendingLabelRowsEndsTheirJob)
{
    LabelSheetLayout& layout = world.state.print.LabelLayout;
    layout = {30, 0, 0, 10, 0, 5, 1, 0, 0, 0};
    ResetLabelBuffers(world.context);
    AddLabel(world.context, {"", "山田", "", ""});
    ASSERT_TRUE(world.printer.jobs.empty());
    const auto job = PrintOne({"", "田中", "", ""});
    // The label's eight lines were waiting in an open job; the sheet's 19 join them, and one job
    // ends with both.
    EXPECT_EQ(job.size(), 8u + 19u);
    EXPECT_EQ(world.state.labels.RowsPrinted, 1) << "the label counters keep their values";
}

}  // namespace

namespace {

bool HasText(const PageDrawing& page, const std::string& text)
{
    return std::any_of(page.texts.begin(), page.texts.end(),
                       [&](const PageText& t) { return t.text == text; });
}

}  // namespace

TEST_F(SingleSheetTest, EachSheetGoesOnItsFormatsPaperAndAVerticalFormatDrawsOnePagePerJob)
{
    FormatPaper& paper = world.state.print.paper.formats[2];
    paper.paper = {100, 148};
    PrintOne({"", "山田太郎", "100-0005", "東京都千代田区"});
    ASSERT_EQ(world.printer.jobPapers.size(), 1u);
    EXPECT_EQ(world.printer.jobPapers[0], (PaperSize{100, 148})) << "the text layout on the format's paper";
    EXPECT_TRUE(world.printer.pages.empty());

    paper.layout = SheetLayout::Vertical;
    const std::vector<std::string> lines = PrintOne({"9", "山田商事", "100-0005", "東京都千代田区"});
    EXPECT_TRUE(lines.empty()) << "no text lines, a drawn page";
    ASSERT_EQ(world.printer.pages.size(), 1u);
    EXPECT_EQ(world.printer.pagePapers[0], (PaperSize{100, 148}));
    const PageDrawing& page = world.printer.pages[0];
    for (const char* text : {"山", "商", "御", "中", "東", "1", "5", "鈴"})
        EXPECT_TRUE(HasText(page, text)) << text;

    // PrintOne's result would be an earlier job here, so the page count is checked instead.
    PrintOne({"", "  ", "100-0005", "東京都千代田区"});
    EXPECT_EQ(world.printer.pages.size(), 1u) << "an address without a name prints nothing";
}

namespace {

TEST_F(SingleSheetTest, AJointNameTakesALineForEachGivenNameAndTheSenderStaysInItsPlace)
{
    const auto lines = PrintOne({"", "鈴木　一郎・恵美子", "100-0005", "東京都"});
    ASSERT_EQ(lines.size(), 19u) << "as many lines as with one name";
    // The given names in one column after the family name, the honorifics in one column.
    EXPECT_EQ(lines[8], M("鈴木　一郎   様"));
    // The family name and its full-width blank take six columns, hence six blanks. 一郎 is two
    // columns shorter than 恵美子, so its line has three blanks before 様 and this one has one.
    EXPECT_EQ(lines[9], M("      恵美子 様"));
    // The second name uses up one of the five gap lines, leaving four, which keeps the sender at
    // 14.
    for (size_t i = 10; i < 14; ++i) EXPECT_EQ(lines[i], "") << i;
    EXPECT_EQ(lines[14], M("105-0011"));

    EXPECT_EQ(PrintOne({"0", "林 学・恵", "", ""})[9], M("   恵")) << "no honorific for ID 0";
    EXPECT_EQ(PrintOne({"", "鈴木一郎・恵子", "", ""})[8], M("鈴木一郎・恵子 様")) << "no blank: one name";
    EXPECT_EQ(PrintOne({"", "鈴木 一郎・", "", ""})[8], M("鈴木 一郎・ 様")) << "no second given name";
}

TEST_F(SingleSheetTest, TheSendersCodeLineFollowsTheFormatsChoice)
{
    FormatPaper& paper = world.state.print.paper.formats[2];
    paper.paper = {100, 148};
    EXPECT_EQ(PrintOne({"", "山田", "", ""})[14], M("〒105-0011")) << "a postcard by itself: digits after 〒";
    paper.senderCode = SenderCode::Boxes;
    EXPECT_EQ(PrintOne({"", "山田", "", ""})[14], M("105-0011")) << "as typed, as before";
    paper.senderCode = SenderCode::None;
    EXPECT_EQ(PrintOne({"", "山田", "", ""})[14], M(""));
}

TEST_F(SingleSheetTest, OnAnEnvelopeTheSenderGoesOnASecondPageAtTheSameHeight)
{
    FormatPaper& paper = world.state.print.paper.formats[2];
    paper.paper = {120, 235};
    const auto back = PrintOne({"", "山田", "100-0005", "東京都"});
    ASSERT_EQ(world.printer.jobs.size(), 2u);
    // This refers into jobs, so it is read before the later prints and the clear below.
    const auto& front = world.printer.jobs[0];
    ASSERT_EQ(front.size(), 14u) << "the addressee and the gap after it";
    EXPECT_EQ(front[8], M("山田 様"));
    ASSERT_EQ(back.size(), 19u);
    for (size_t i = 0; i < 14; ++i) EXPECT_EQ(back[i], "") << i;
    EXPECT_EQ(back[14], M("105-0011"));
    EXPECT_EQ(back[18], M("鈴木花子"));

    paper.senderSide = SenderSide::Front;
    EXPECT_EQ(PrintOne({"", "山田", "", ""}).size(), 19u);

    paper.senderSide = SenderSide::Automatic;
    paper.layout = SheetLayout::Vertical;
    world.printer.jobs.clear();
    PrintOne({"", "山田", "100-0005", "東京都"});
    ASSERT_EQ(world.printer.pages.size(), 2u) << "the address side and the back";
    EXPECT_EQ(world.printer.pagePapers[1], (PaperSize{120, 235}));
    // 鈴 occurs only in the sender's name, so it tells which page carries the sender.
    EXPECT_TRUE(HasText(world.printer.pages[1], "鈴"));
    EXPECT_FALSE(HasText(world.printer.pages[0], "鈴"));
}

}  // namespace
