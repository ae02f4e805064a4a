#include "schedule/calendar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Titles = std::array<std::string, 3>;

// Index of the cell captioned with the given day in one block, or -1.
int CellOfDay(const CalendarModel& calendar, int block, int day)
{
    const std::string caption = (day < 10 ? " " : "") + std::to_string(day);
    for (int i = 0; i < CalendarModel::kCellsPerBlock; ++i)
        if (calendar.cells[static_cast<size_t>(block * CalendarModel::kCellsPerBlock + i)].caption == caption)
            return i;
    return -1;
}

int DaysShown(const CalendarModel& calendar, int block)
{
    int days = 0;
    for (int i = 0; i < CalendarModel::kCellsPerBlock; ++i)
        days +=
            !calendar.cells[static_cast<size_t>(block * CalendarModel::kCellsPerBlock + i)].caption.empty();
    return days;
}

TEST(CalendarTest, TitlesAroundTheYearEnd)
{
    CalendarModel calendar;
    ShowCalendar(calendar, 1999, 12, {});
    EXPECT_EQ(calendar.titles, (Titles{"1999/11", "1999/12", "2000/1"}));
    ShowCalendar(calendar, 2000, 1, {});
    EXPECT_EQ(calendar.titles, (Titles{"1999/12", "2000/1", "2000/2"}));
}

TEST(CalendarTest, StepMonthWrapsTheYear)
{
    int year = 2000, month = 1;
    StepMonth(year, month, -1);
    EXPECT_EQ(year * 100 + month, 199912);
    StepMonth(year, month, +1);
    EXPECT_EQ(year * 100 + month, 200001);
}

TEST(CalendarTest, DaysSitUnderTheirWeekdaysAndSundaysAreTinted)
{
    CalendarModel calendar;
    ShowCalendar(calendar, 1999, 12, {});
    // 1 December 1999 was a Wednesday: column 3 of the middle block.
    EXPECT_EQ(CellOfDay(calendar, 1, 1), 3);
    EXPECT_EQ(calendar.cells[37 + 3].caption, " 1");
    EXPECT_EQ(calendar.cells[37 + 8].caption, " 6");
    EXPECT_EQ(calendar.cells[37 + 12].caption, "10");
    EXPECT_EQ(calendar.cells[37 + 0].caption, "");
    EXPECT_TRUE(calendar.cells[37 + 7].tinted);   // 5 December, Sunday
    EXPECT_FALSE(calendar.cells[37 + 6].tinted);  // 4 December, Saturday
    EXPECT_FALSE(calendar.cells[37 + 8].tinted);  // Monday
    EXPECT_FALSE(calendar.cells[37 + 0].tinted);  // empty cell
}

TEST(CalendarTest, ASaturdayFirstWith31DaysUsesTheLastCell)
{
    CalendarModel calendar;
    ShowCalendar(calendar, 2000, 1, {});  // 1 January 2000 was a Saturday
    EXPECT_EQ(CellOfDay(calendar, 1, 1), 6);
    EXPECT_EQ(calendar.cells[37 + 36].caption, "31");
    EXPECT_EQ(DaysShown(calendar, 1), 31);
}

TEST(CalendarTest, FebruaryFollowsTheGregorianLeapYears)
{
    for (const auto& [year, days] : {std::pair{1900, 28}, {1996, 29}, {1999, 28}, {2000, 29}, {2100, 28}}) {
        SCOPED_TRACE(year);
        EXPECT_EQ(DaysInMonth(year, 2), days);
        CalendarModel calendar;
        ShowCalendar(calendar, year, 2, {});
        EXPECT_EQ(DaysShown(calendar, 1), days);
    }
    EXPECT_EQ(DaysInMonth(1999, 4), 30);
    EXPECT_EQ(DaysInMonth(1999, 12), 31);
}

TEST(CalendarTest, HolidaysAreTintedInWhicheverBlockShowsThem)
{
    HolidayTable holidays;
    holidays.rows[1] = {1, 1};
    holidays.rows[2] = {1, 15};  // a Saturday in 2000
    for (int chosen : {12, 1, 2}) {
        SCOPED_TRACE(chosen);
        const int year = chosen == 12 ? 1999 : 2000;
        const int block = chosen == 12 ? 2 : (chosen == 1 ? 1 : 0);
        CalendarModel calendar;
        ShowCalendar(calendar, year, chosen, holidays);
        const int base = block * 37;
        EXPECT_TRUE(calendar.cells[static_cast<size_t>(base + CellOfDay(calendar, block, 1))].tinted);
        EXPECT_TRUE(calendar.cells[static_cast<size_t>(base + CellOfDay(calendar, block, 15))].tinted);
        EXPECT_FALSE(
            calendar.cells[static_cast<size_t>(base + CellOfDay(calendar, block, 8))].tinted);  // Saturday
    }
}

TEST(CalendarTest, WithoutOwnRowsSundaysAndNationalHolidaysAreTinted)
{
    CalendarModel calendar;
    ShowCalendar(calendar, 2000, 3, HolidayTable{});
    int tinted = 0;
    for (const CalendarCell& cell : calendar.cells) tinted += cell.tinted;
    // Sundays: February 2000 has 4, March 4, April 5; holidays 2/11, 3/20 and 4/29 (a Saturday).
    EXPECT_EQ(tinted, 16);
}

// The cell of a day of the chosen month.
const CalendarCell& DayCell(const CalendarModel& calendar, int day)
{
    return calendar.cells[static_cast<size_t>(37 + CellOfDay(calendar, 1, day))];
}

TEST(CalendarTest, HolidaysAreTintedAndNamed)
{
    HolidayTable own;
    own.rows[1] = {9, 24};
    own.rows[2] = {9, 21};  // also 敬老の日 in 2026: the law's name stands
    struct DayCase {
        int day;
        const char* name;  // empty: a working day
    };
    CalendarModel calendar;
    ShowCalendar(calendar, 2026, 9, own);
    for (const DayCase& c : std::vector<DayCase>{{18, ""},
                                                 {20, ""},  // a Sunday
                                                 {21, "敬老の日"},
                                                 {22, "国民の休日"},
                                                 {23, "秋分の日"},
                                                 {24, "休日"},
                                                 {25, ""}}) {
        SCOPED_TRACE(c.day);
        const CalendarCell& cell = DayCell(calendar, c.day);
        EXPECT_EQ(cell.holidayName, c.name);
        EXPECT_EQ(cell.tinted, *c.name != '\0' || c.day == 20);
        EXPECT_EQ(cell.date, "2026/09/" + std::to_string(c.day));
    }
    // The previous and next blocks are named too: 2026/8/11 山の日, 2026/10/12 スポーツの日.
    EXPECT_EQ(calendar.cells[static_cast<size_t>(CellOfDay(calendar, 0, 11))].holidayName, "山の日");
    EXPECT_EQ(calendar.cells[static_cast<size_t>(74 + CellOfDay(calendar, 2, 12))].holidayName,
              "スポーツの日");
}

}  // namespace
