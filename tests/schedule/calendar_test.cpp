#include "schedule/calendar.h"

#include <gtest/gtest.h>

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

TEST(CalendarTest, FebruaryHas29DaysInEveryFourthYear)
{
    for (int year : {1900, 1996, 2000, 2100}) {
        SCOPED_TRACE(year);
        EXPECT_EQ(DaysInMonth(year, 2), 29);
        CalendarModel calendar;
        ShowCalendar(calendar, year, 2, {});
        EXPECT_EQ(DaysShown(calendar, 1), 29);
    }
    EXPECT_EQ(DaysInMonth(1999, 2), 28);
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

TEST(CalendarTest, EmptyHolidayRowsTintNothing)
{
    CalendarModel calendar;
    ShowCalendar(calendar, 2000, 3, HolidayTable{});
    int tinted = 0;
    for (const CalendarCell& cell : calendar.cells) tinted += cell.tinted;
    // Sundays only: February 2000 has 4, March 4, April 5.
    EXPECT_EQ(tinted, 13);
}

}  // namespace
