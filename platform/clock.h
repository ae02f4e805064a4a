#pragma once

#include <string>

// The current moment as plain numbers, so tests can set any time they need.
struct ClockReading {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

// Wall clock and calendar. Only Now() is virtual; the texts and the weekday are
// derived from it the same way for the real clock and for test clocks.
class Clock {
public:
    virtual ~Clock() = default;
    virtual ClockReading Now() const = 0;

    // "hh:mm:ss", 24-hour.
    std::string TimeText() const;
    // "YYYY-MM-DD".
    std::string DateText() const;

    // 1 = Sunday ... 7 = Saturday, proleptic Gregorian calendar.
    static int Weekday(int year, int month, int day);
    // The date year/month/day with month and day overflow carried over (month 13 is January
    // of the next year, day 0 is the last day of the previous month), as "YYYY-MM-DD".
    static std::string DateFromParts(int year, int month, int day);
};
