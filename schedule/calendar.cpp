#include "schedule/calendar.h"

#include "platform/clock.h"

int DaysInMonth(int year, int month)
{
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    if (month == 2) return year % 4 == 0 ? 29 : 28;
    return 31;
}

void StepMonth(int& year, int& month, int step)
{
    month += step;
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
}

void ShowCalendar(CalendarModel& calendar, int year, int month, const HolidayTable& holidays)
{
    calendar.cells.fill(CalendarCell{});
    for (int block = 0; block < 3; ++block) {
        int y = year;
        int m = month;
        StepMonth(y, m, block - 1);
        calendar.titles[static_cast<size_t>(block)] = std::to_string(y) + "/" + std::to_string(m);
        const int firstCell = CalendarModel::kCellsPerBlock * block + Clock::Weekday(y, m, 1) - 1;
        FillMonth(calendar, firstCell, DaysInMonth(y, m), y, m, holidays);
    }
}

void FillMonth(CalendarModel& calendar, int firstCell, int days, int year, int month,
               const HolidayTable& holidays)
{
    for (int day = 1; day <= days; ++day) {
        const int index = firstCell + day - 1;
        if (index < 0 || index >= CalendarModel::kCells) continue;
        CalendarCell& cell = calendar.cells[static_cast<size_t>(index)];
        // Clock::Weekday counts 1 = Sunday.
        cell.tinted = Clock::Weekday(year, month, day) == 1 || holidays.IsHoliday(month, day);
        cell.caption = (day < 10 ? " " : "") + std::to_string(day);
    }
}
