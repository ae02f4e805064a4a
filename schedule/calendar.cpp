#include "schedule/calendar.h"

#include "platform/clock.h"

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
        FillMonth(calendar, firstCell, DaysInMonth(y, m), y, m, holidays, NationalHolidays(y));
    }
}

void FillMonth(CalendarModel& calendar, int firstCell, int days, int year, int month,
               const HolidayTable& holidays, const std::vector<NationalHoliday>& nationalHolidays)
{
    for (int day = 1; day <= days; ++day) {
        const int index = firstCell + day - 1;
        if (index < 0 || index >= CalendarModel::kCells) continue;
        CalendarCell& cell = calendar.cells[static_cast<size_t>(index)];
        for (const NationalHoliday& holiday : nationalHolidays)
            if (holiday.month == month && holiday.day == day) cell.holidayName = holiday.name;
        if (cell.holidayName.empty() && holidays.IsHoliday(month, day)) cell.holidayName = kOwnHolidayName;
        // Clock::Weekday counts 1 = Sunday.
        cell.tinted = Clock::Weekday(year, month, day) == 1 || !cell.holidayName.empty();
        cell.caption = (day < 10 ? " " : "") + std::to_string(day);
        cell.date = ScheduleDateText({year, month, day});
    }
}
