#pragma once

#include <string>

// A day of the Gregorian calendar as plain numbers.
struct CivilDate {
    int year = 0, month = 0, day = 0;

    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// Gregorian leap years: every fourth year, except centuries not divisible by 400.
bool IsLeapYear(int year);

// 30 for April, June, September and November; 28 or 29 for February by the Gregorian rule;
// 31 otherwise.
int DaysInMonth(int year, int month);

// True for a day that exists, in the years 1 to 9999 that a four-digit year can hold.
bool IsRealDate(const CivilDate& date);

// "yyyy/mm/dd" with leading zeros, the form the schedule file stores.
std::string ScheduleDateText(const CivilDate& date);
