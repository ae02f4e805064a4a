/*
 * Tests a card run from its plan to the marks it leaves in the address file. The fixture stores
 * five records that differ in address and card mark 1. A test turns record numbers into a plan,
 * prints it and compares the printer's jobs and the file's bytes with what was there before. The
 * preview test prints pages directly and expects the file to stay as it was.
 */
#include "address/card_run.h"

#include <gtest/gtest.h>

#include "core/cp932.h"
#include "printing/label_sheet.h"
#include "tests/address/address_fixture.h"
#include "tests/support/test_world.h"

namespace {

// Card mark 2 and the notes are filled so that a write straying from the mark 1 byte would show
// when the file's bytes are compared.
AddressFields Card(const std::string& name, const std::string& address, const std::string& mark1 = "")
{
    AddressFields fields;
    fields[AddressField::Name] = name;
    fields[AddressField::Address] = address;
    fields[AddressField::CardMark1] = mark1;
    fields[AddressField::CardMark2] = "1";
    fields[AddressField::Notes1] = "備考はそのまま";
    return fields;
}

class CardRunTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        WriteBytes("JYUSHO.DAT", RecordBytes(Card("山田太郎", "東京都千代田区1-1")) +
                                     RecordBytes(Card("住所無し", "")) +
                                     RecordBytes(Card("喪中家", "大阪府大阪市2-2", "x")) +
                                     RecordBytes(Card("鈴木花子", "京都府京都市3-3")) +
                                     RecordBytes(Card("佐藤次郎", "北海道札幌市4-4", "1")));
        ASSERT_TRUE(file.Open("JYUSHO.DAT"));
        // Read after Open, so the baseline is the file as the run finds it.
        stored = ReadBytes("JYUSHO.DAT");
    }
    // Card mark 1 of every record, as stored.
    std::string Marks() const
    {
        const std::string bytes = ReadBytes("JYUSHO.DAT");
        std::string marks;
        // Card mark 1 is the second byte of a record, hence at + 1. A blank mark reads as a space,
        // so the fresh file gives "  x 1".
        for (size_t at = 0; at < bytes.size(); at += kRecordSize) marks += bytes[at + 1];
        return marks;
    }

    AddressFile file;
    std::string stored;
};

}  // namespace

TEST_F(CardRunTest, RecordsWithoutAnAddressOrWithAHandMarkAreLeftOutAndListed)
{
    // Record 5 already has "1" and still goes in, while the "x" of record 3 holds it back; 9 lies
    // past the five records and is listed as unreadable.
    const CardRunPlan plan = PlanCardRun(file, {1, 2, 3, 4, 5, 9}, true);
    EXPECT_EQ(plan.records, (std::vector<std::int32_t>{1, 4, 5}));
    ASSERT_EQ(plan.skipped.size(), 3u);
    EXPECT_EQ(SkippedText(plan.skipped),
              "2番 住所無し（住所なし）\n3番 喪中家（印: x）\n9番 （読めません）\n");
    EXPECT_EQ(PlanCardRun(file, {3}, false).records, (std::vector<std::int32_t>{3}));
}

TEST_F(CardRunTest, ARunPrintsEveryCardInOneHeldOutputAndMarksEachRecordOnly)
{
    const CardRunPlan plan = PlanCardRun(file, {4, 1, 5}, true);
    const CardRunResult result = PrintCardRun(world.context, file, plan, false);
    EXPECT_EQ(result.printed, 3);
    EXPECT_EQ(result.marked, (std::vector<std::int32_t>{4, 1, 5}));
    EXPECT_TRUE(result.markFailed.empty());
    ASSERT_EQ(world.printer.jobs.size(), 3u);
    // Record 4 leads the plan, so its name in the first job shows that the plan's order is kept,
    // not sorted.
    EXPECT_NE(world.printer.jobs[0][5].find("鈴木花子"), std::string::npos);
    EXPECT_EQ(world.printer.holds, 0);
    EXPECT_EQ(Marks(), "1 x11");
    // Nothing but the mark byte of the printed records changed.
    std::string expected = stored;
    // Records 1, 4 and 5 sit at zero-based places 0, 3 and 4. Record 5 held '1' before, so only
    // two bytes differ from the stored copy.
    expected[0 * kRecordSize + 1] = expected[3 * kRecordSize + 1] = expected[4 * kRecordSize + 1] = '1';
    EXPECT_EQ(ReadBytes("JYUSHO.DAT"), expected);
}

TEST_F(CardRunTest, AStoppedRunMarksOnlyThePrintedCards)
{
    const CardRunPlan plan = PlanCardRun(file, {1, 4}, true);
    const CardRunResult result =
        PrintCardRun(world.context, file, plan, false, [](std::int64_t) { return false; });
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.printed, 1);
    EXPECT_EQ(world.printer.jobs.size(), 1u);
    // Record 1 was printed before the callback's stop took effect; record 4 stays blank, and the
    // last "1" was there from the start.
    EXPECT_EQ(Marks(), "1 x 1");
}

TEST_F(CardRunTest, ThePreviewShowsCardsAndLabelsAndMarksNothing)
{
    world.state.print.LabelLayout = {70, 0, 0, 20, 1, 2, 3, 2, 0, 0};
    ResetLabelBuffers(world.context);
    const LabelSheetState labelsBefore = world.state.labels;
    // The pages go to a printer of their own, so world.printer must end up without a job.
    RecordingPrinter shown;
    PrintCardPages(world.context, shown, file, {1, 4}, true);
    shown.EndJob();
    // Two cards, then one sheet with the two labels side by side.
    ASSERT_EQ(shown.jobs.size(), 3u);
    std::string sheet;
    for (const std::string& line : shown.jobs[2]) sheet += line + "\n";
    EXPECT_NE(sheet.find("山田太郎 様"), std::string::npos);
    EXPECT_NE(sheet.find("鈴木花子 様"), std::string::npos);
    EXPECT_EQ(ReadBytes("JYUSHO.DAT"), stored);
    EXPECT_EQ(world.state.labels.LabelsWaiting, labelsBefore.LabelsWaiting);
    EXPECT_TRUE(world.printer.jobs.empty());
}
