#pragma once

#include <array>
#include <string>

#include "core/civil_date.h"  // DaysInMonth
#include "core/holidays.h"
#include "schedule/national_holidays.h"

// The three-month calendar as plain data: three blocks of 37 day cells (six rows of seven,
// the sixth row only two cells long), one title per block. The window paints it.
struct CalendarCell {
    std::string caption;      // " 5", "25" or empty
    std::string date;         // yyyy/mm/dd of the day shown, or empty
    bool tinted = false;      // Sunday or holiday
    std::string holidayName;  // the national holiday's name, "休日" for a day of the holiday table
    bool today = false;
    bool appointment = false;  // an appointment falls on the day
    bool xday = false;         // an X-day falls on the day
};

struct Rgb {
    int red, green, blue;
};
inline constexpr Rgb kPlainCellColour{224, 224, 224};
inline constexpr Rgb kTintedCellColour{255, 192, 192};

struct CalendarModel {
    static constexpr int kCellsPerBlock = 37;
    static constexpr int kCells = 3 * kCellsPerBlock;
    std::array<CalendarCell, kCells> cells;
    std::array<std::string, 3> titles;  // previous, chosen and next month, "1999/12"
};

// Moves (year, month) by one month back (step -1) or on (step +1).
void StepMonth(int& year, int& month, int step);

// Redraws all three blocks around the chosen month. Sundays, Japan's national holidays and
// the days of the user's holiday table (the same every year) are tinted.
void ShowCalendar(CalendarModel& calendar, int year, int month, const HolidayTable& holidays);

// Writes one month's days into consecutive cells from firstCell on.
void FillMonth(CalendarModel& calendar, int firstCell, int days, int year, int month,
               const HolidayTable& holidays, const std::vector<NationalHoliday>& nationalHolidays);

// The name shown for a holiday of the user's own table.
inline constexpr const char* kOwnHolidayName = "休日";
