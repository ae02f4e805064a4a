#include "platform/clock.h"

#include <cstdio>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
long long DaysFromCivil(long long y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, long long& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

}  // namespace

std::string Clock::TimeText() const
{
    const ClockReading now = Now();
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    return buffer;
}

std::string Clock::DateText() const
{
    const ClockReading now = Now();
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", now.year, now.month, now.day);
    return buffer;
}

int Clock::Weekday(int year, int month, int day)
{
    const long long days = DaysFromCivil(year, month, day);
    // 1970-01-01 was a Thursday (5 in 1 = Sunday numbering).
    long long w = (days + 4) % 7;
    if (w < 0) w += 7;
    return static_cast<int>(w) + 1;
}

std::string Clock::DateFromParts(int year, int month, int day)
{
    long long y = year + (month - 1) / 12;
    int m = (month - 1) % 12;
    if (m < 0) {
        m += 12;
        --y;
    }
    const long long days = DaysFromCivil(y, m + 1, 1) + (day - 1);
    long long outYear;
    int outMonth, outDay;
    CivilFromDays(days, outYear, outMonth, outDay);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02d", outYear, outMonth, outDay);
    return buffer;
}
