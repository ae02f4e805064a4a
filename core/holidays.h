#pragma once

#include <array>
#include <string>
#include <vector>

// Rows 1 to 30 of (month, day); row 0 is unused. The user's own days off, the same every year,
// beside the national holidays that the calendar computes.
struct HolidayTable {
    static constexpr int kRows = 30;
    struct Row {
        int month = 0;
        int day = 0;
    };
    std::array<Row, kRows + 1> rows{};

    bool IsHoliday(int month, int day) const;
};

// Reads the lines of "TOMOKA.HDY" (month "/" day each) into rows 1, 2, ...; empty lines
// are skipped, lines after the 30th holiday dropped. A line without "/" keeps its row's
// month and takes the whole line as the day.
void ReadHolidayLines(HolidayTable& table, const std::vector<std::string>& lines);
