#include "schedule/query_day.h"

#include <gtest/gtest.h>

#include "schedule/schedule_line.h"
#include "tests/support/test_world.h"

namespace {

class QueryDayTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        world.state.config.ScheduleFileName = "TEST.SCH";
        world.state.words.ending = "よ";
    }
    std::string Query(const std::string& date) { return QueryDay(world.context, date); }
};

TEST_F(QueryDayTest, AppointmentsOnTheirDayAndXdaysUntilTheirDay)
{
    WriteCp932Lines("TEST.SCH",
                    {kAppointmentMarker, "1999/12/25 クリスマス", kXdayMarker, "1999/12/31 大掃除"});
    EXPECT_EQ(Query("1999/12/25"), "1999/12/25の予定は1999/12/25 クリスマス\r\n1999/12/31 大掃除\r\n よ");
    EXPECT_EQ(Query("1999/12/31"), "1999/12/31の予定は1999/12/31 大掃除\r\n よ");
    EXPECT_EQ(Query("2000/01/01"), "2000/01/01の予定はないよ");
    EXPECT_EQ(Query("1999/12/24"), "1999/12/24の予定は1999/12/31 大掃除\r\n よ");
}

TEST_F(QueryDayTest, RangesMatchBothEndsInEitherSectionButNotBeforeTheirStart)
{
    const std::string range = "1999/12/28~2000/01/03 旅行";
    for (const char* marker : {kAppointmentMarker, kXdayMarker}) {
        SCOPED_TRACE(marker);
        WriteCp932Lines("TEST.SCH", {marker, range});
        for (const char* date : {"1999/12/28", "1999/12/31", "2000/01/03"})
            EXPECT_EQ(Query(date), std::string(date) + "の予定は" + range + "\r\n よ");
        EXPECT_EQ(Query("1999/12/27"), "1999/12/27の予定はないよ");
        EXPECT_EQ(Query("2000/01/04"), "2000/01/04の予定はないよ");
    }
}

TEST_F(QueryDayTest, SectionsAndMarkers)
{
    WriteCp932Lines("TEST.SCH", {
                                    "2000/01/10 above the first marker",
                                    kXdayMarker,
                                    "2000/01/20 xday",
                                    kAnniversaryMarker,
                                    "2000/01/30 after the anniversary marker",
                                    kAppointmentMarker,
                                    "2000/01/31 appointment",
                                });
    // The record above the first marker is an appointment: only its own day.
    EXPECT_EQ(Query("2000/01/09"),
              "2000/01/09の予定は2000/01/20 xday\r\n2000/01/30 after the anniversary marker\r\n よ");
    EXPECT_EQ(Query("2000/01/10"),
              "2000/01/10の予定は2000/01/10 above the first marker\r\n2000/01/20 xday\r\n"
              "2000/01/30 after the anniversary marker\r\n よ");
    // The anniversary line still counts as an X-day; the last appointment only on its day.
    EXPECT_EQ(Query("2000/01/25"), "2000/01/25の予定は2000/01/30 after the anniversary marker\r\n よ");
    EXPECT_EQ(Query("2000/01/31"), "2000/01/31の予定は2000/01/31 appointment\r\n よ");
}

TEST_F(QueryDayTest, LinesAfterThe2000thAreNotRead)
{
    std::vector<std::string> lines(1998, "1999/01/01 filler");
    lines.insert(lines.begin(), kAppointmentMarker);
    lines.push_back("2000/05/05 line 2000");
    lines.push_back("2000/05/05 line 2001");
    WriteCp932Lines("TEST.SCH", lines);
    EXPECT_EQ(Query("2000/05/05"), "2000/05/05の予定は2000/05/05 line 2000\r\n よ");
}

TEST_F(QueryDayTest, MissingFileHasNoAppointments)
{
    EXPECT_EQ(Query("1999/12/25"), "1999/12/25の予定はないよ");
    world.state.config.ScheduleFileName = "";
    EXPECT_EQ(Query("1999/12/25"), "1999/12/25の予定はないよ");
}

TEST_F(QueryDayTest, BrokenFilesDoNotCrash)
{
    const std::string marker =
        "\x81\x96 Fd \x82\x77\x83\x66\x83\x43";  // "＊ Fd Ｘデイ": a full-width asterisk is no marker
    WriteBytes("TEST.SCH", std::string("1999/12/25 cr only\r1999/12/25 lf only\nshort\r\n\xff\x80\x81\r\n") +
                               marker + "\r\n" + std::string("\0\0\0", 3) + "\r\n1999/12/25");
    EXPECT_EQ(Query("1999/12/25"),
              "1999/12/25の予定は1999/12/25 cr only\r\n1999/12/25 lf only\r\n1999/12/25\r\n よ");
}

TEST_F(QueryDayTest, HundredThousandShortAndOddLines)
{
    std::string bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += i % 3 == 0 ? "1999/12/25~\n" : (i % 3 == 1 ? "\x82\r" : "1999/12/2\n");
    WriteBytes("TEST.SCH", bytes);
    EXPECT_EQ(Query("1999/12/25"), "1999/12/25の予定はないよ");
    EXPECT_EQ(Query("1999/12/2").rfind("1999/12/2の予定は1999/12/2\r\n1999/12/2\r\n", 0), 0u);
}

TEST_F(QueryDayTest, AskScheduleAsksAgainAfterAWrongDateAndTakesTodayForEmpty)
{
    world.clock.Set("1999-12-25");
    WriteCp932Lines("TEST.SCH", {"1999/12/25 会議"});
    world.dialogs.inputs = {"1999/13/01", ""};
    AskSchedule(world.context);
    ASSERT_EQ(world.dialogs.prompts.size(), 2u);
    EXPECT_EQ(world.dialogs.prompts[0], "どの日の予定かな？　（例．1999/12/25)　　 入力無しは今日の予定");
    ASSERT_EQ(world.stage.speeches.size(), 2u);
    EXPECT_EQ(world.stage.speeches[0], " じゃなくて、日付は半角西暦で1999/12/25というふうに入れて欲しいよ");
    EXPECT_EQ(world.stage.speech, "1999/12/25の予定は1999/12/25 会議\r\n よ");
}

TEST_F(QueryDayTest, AskScheduleNormalisesTheAnswer)
{
    WriteCp932Lines("TEST.SCH", {"1999/12/24 イブ"});
    for (const char* answer : {"12/24", "H11/12/24", "平成11年12月24日"}) {
        SCOPED_TRACE(answer);
        world.dialogs.inputs = {answer};
        AskSchedule(world.context);
        EXPECT_EQ(world.stage.speech, "1999/12/24の予定は1999/12/24 イブ\r\n よ");
    }
}

}  // namespace
