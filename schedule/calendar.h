#pragma once

#include <array>
#include <string>

#include "core/holidays.h"

// The three-month calendar as plain data: three blocks of 37 day cells (six rows of seven,
// the sixth row only two cells long), one title per block. The window paints it.
struct CalendarCell {
    std::string caption;  // " 5", "25" or empty
    bool tinted = false;  // Sunday or holiday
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

// 30 for April, June, September and November; February has 29 days in every year divisible
// by 4 (centuries included); 31 otherwise.
int DaysInMonth(int year, int month);

// Moves (year, month) by one month back (step -1) or on (step +1).
void StepMonth(int& year, int& month, int step);

// Redraws all three blocks around the chosen month.
void ShowCalendar(CalendarModel& calendar, int year, int month, const HolidayTable& holidays);

// Writes one month's days into consecutive cells from firstCell on.
void FillMonth(CalendarModel& calendar, int firstCell, int days, int year, int month,
               const HolidayTable& holidays);
