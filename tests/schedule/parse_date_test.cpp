#include "schedule/parse_date.h"

#include <gtest/gtest.h>

#include "tests/support/fakes.h"

namespace {

const std::string kReply = " じゃなくて、日付は半角西暦で1999/12/25というふうに入れて欲しい";

struct DateCase {
    std::string input;
    std::string dateText;  // empty with rejected = false: empty input
    bool rejected;
};

// The parser needs only the clock and the speech box.
class ParseDateTest : public ::testing::Test {
protected:
    void SetUp() override { clock.Set("1999-03-07"); }
    DateResult Parse(const std::string& input) { return ParseDate(input, clock, stage, "です"); }
    FakeClock clock;
    FakeStage stage;
};

TEST_F(ParseDateTest, AcceptsShortFormsAndRejectsBrokenOnes)
{
    const std::vector<DateCase> cases = {
        {"", "", false},
        {"1999/09/09", "1999/09/09", false},
        {"94/12/01", "1994/12/01", false},
        {"95/11/1", "1995/11/01", false},
        {"12/25", "1999/12/25", false},
        {"5", "1999/03/05", false},
        {"25", "1999/03/25", false},
        {"123", "", true},
        {"2000/2/31", "", true},  // no such day
        {"1999ﾒ12ﾒ25", "1999/12/25", false},
        {"1999/12ﾒ25", "1999/12/25", false},
        {"1999ﾒ12/25", "", true},
        {"05/01/01", "1905/01/01", false},
        {"199/12/25", "", true},
        {"1999/13/01", "", true},
        {"1999/00/10", "", true},
        {"1999/12/32", "", true},
        {"12/25 ", "", true},
        {"1999/12/25/1", "", true},
        {"ab/cd/ef", "", true},
        {"1999/0a/1z", "", true},
        {"１２/２５", "", true},
        {"/12", "", true},
        // Further forms.
        {"1/1", "1999/01/01", false},
        {"12/", "", true},
        {"/", "", true},
        {"//", "", true},
        {"0", "", true},
        {"00", "", true},
        {"31", "1999/03/31", false},
        {"32", "", true},
        {"１", "", true},
        {"２５", "", true},
        {"1999/１２/２５", "", true},
        {" 5", "", true},
        {"12 /25", "", true},
        {"ﾒ", "", true},
        {"12ﾒ25", "1999/12/25", false},
        {std::string(100, '1'), "", true},
        {std::string(100, '/'), "", true},
        {"1999/12/" + std::string(98, '2'), "", true},
        {"\x01/\x02", "", true},
        {"\n", "", true},
        {"12/25\n", "", true},
        {"\t/\t/\t", "", true},
        // Days that do not exist; leap years by the Gregorian rule.
        {"2023/2/29", "", true},
        {"2023/4/31", "", true},
        {"2024/2/29", "2024/02/29", false},
        {"2000/2/29", "2000/02/29", false},
        {"1900/2/29", "", true},
        {"2100/2/29", "", true},
        {"00/2/29", "", true},
        {"96/2/29", "1996/02/29", false},
        {"2/30", "", true},
        {"12/0a", "", true},
        {"0000/01/01", "", true},
        {"9999/12/31", "9999/12/31", false},
        {"19R8/12/25", "", true},
        // Japanese era dates.
        {"R8/12/25", "2026/12/25", false},
        {"r8/12/25", "2026/12/25", false},
        {"令和8年12月25日", "2026/12/25", false},
        {"令和８年１２月２５日", "2026/12/25", false},
        {"令和8年12月25", "2026/12/25", false},
        {"令和元年5月1日", "2019/05/01", false},
        {"R1/5/1", "2019/05/01", false},
        {"H31/4/30", "2019/04/30", false},
        {"S64/1/7", "1989/01/07", false},
        {"平成元年1月8日", "1989/01/08", false},
        {"昭和元年12月25日", "1926/12/25", false},
        {"T1/7/30", "1912/07/30", false},
        {"大正15年12月24日", "1926/12/24", false},
        {"M6/1/1", "1873/01/01", false},
        {"明治45年7月29日", "1912/07/29", false},
        // Past an era's end the years count on.
        {"平成31年5月1日", "2019/05/01", false},
        {"S64/1/8", "1989/01/08", false},
        {"昭和100年1月1日", "2025/01/01", false},
        // Before an era began, or not a day at all.
        {"令和元年4月30日", "", true},
        {"平成元年1月7日", "", true},
        {"S1/12/24", "", true},
        {"M5/12/31", "", true},
        {"R0/1/1", "", true},
        {"R8/2/29", "", true},
        {"R6/2/29", "2024/02/29", false},
        {"R8/2/30", "", true},
        {"R8/12", "", true},
        {"R/12/25", "", true},
        {"R8/12/25 ", "", true},
        {"令和8年12月25日 ", "", true},
        {"令和8年12月", "", true},
        {"令和8年12月25日日", "", true},
        {"X8/12/25", "", true},
        {"R8ﾒ12ﾒ25", "", true},
        {"R123456/1/1", "", true},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE("input: " + c.input);
        stage.speech = "before";
        const DateResult result = Parse(c.input);
        EXPECT_EQ(result.DateText, c.dateText);
        EXPECT_EQ(result.DateError, c.rejected ? "ERR" : "");
        EXPECT_EQ(stage.speech, c.rejected ? kReply + "です" : "before");
    }
}

TEST_F(ParseDateTest, DayAloneTakesTodaysYearAndMonth)
{
    clock.Set("2004-11-30");
    EXPECT_EQ(Parse("9").DateText, "2004/11/09");
    EXPECT_EQ(Parse("2/29").DateText, "2004/02/29");
    clock.Set("2023-02-10");
    EXPECT_TRUE(Parse("29").Rejected());
    EXPECT_EQ(Parse("28").DateText, "2023/02/28");
}

TEST_F(ParseDateTest, TodayScheduleDateUsesSlashes)
{
    EXPECT_EQ(TodayScheduleDate(clock), "1999/03/07");
}

}  // namespace
