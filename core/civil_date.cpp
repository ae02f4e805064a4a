/*
 * Checks calendar dates by the Gregorian rules and formats them; IsRealDate takes the last valid
 * day from DaysInMonth, which asks IsLeapYear about February.
 */
#include "core/civil_date.h"

#include <cstdio>

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    if (month == 2) return IsLeapYear(year) ? 29 : 28;
    return 31;
}

bool IsRealDate(const CivilDate& date)
{
    // The month is tested before DaysInMonth runs, which would give 31 for month 13.
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= DaysInMonth(date.year, date.month);
}

std::string ScheduleDateText(const CivilDate& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", date.year, date.month, date.day);
    return text;
}
