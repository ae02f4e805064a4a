#include "schedule/national_holidays.h"

#include <array>

#include "core/civil_date.h"
#include "platform/clock.h"

namespace {

constexpr int kSunday = 1;
constexpr int kMonday = 2;

// The holidays of one year by day of the year (0 = 1 January); nullptr for working days.
class YearOfDays {
public:
    explicit YearOfDays(int year) : year_(year)
    {
        for (int month = 1; month <= 12; ++month) {
            firstOfMonth_[static_cast<size_t>(month)] = days_;
            days_ += DaysInMonth(year, month);
        }
    }

    int Days() const { return days_; }
    int Ordinal(int month, int day) const { return firstOfMonth_[static_cast<size_t>(month)] + day - 1; }
    CivilDate DateOf(int ordinal) const
    {
        int month = 12;
        while (firstOfMonth_[static_cast<size_t>(month)] > ordinal) --month;
        return {year_, month, ordinal - firstOfMonth_[static_cast<size_t>(month)] + 1};
    }
    int WeekdayOf(int ordinal) const
    {
        const CivilDate date = DateOf(ordinal);
        return Clock::Weekday(date.year, date.month, date.day);
    }

    void Set(int month, int day, const char* name)
    {
        names_[static_cast<size_t>(Ordinal(month, day))] = name;
    }
    const char* Name(int ordinal) const
    {
        return ordinal >= 0 && ordinal < days_ ? names_[static_cast<size_t>(ordinal)] : nullptr;
    }
    void SetAt(int ordinal, const char* name) { names_[static_cast<size_t>(ordinal)] = name; }

private:
    int year_;
    int days_ = 0;
    std::array<int, 13> firstOfMonth_{};
    std::array<const char*, 366> names_{};
};

// The day of the nth given weekday (1 = Sunday ... 7 = Saturday) of a month.
int NthWeekday(int year, int month, int weekday, int n)
{
    const int first = Clock::Weekday(year, month, 1);
    return 1 + (weekday - first + 7) % 7 + 7 * (n - 1);
}

// The equinox days by the approximation of the astronomical yearbook (from 1900 to 2150).
int EquinoxDay(int year, double base1900, double base1980, double base2100)
{
    const double base = year < 1980 ? base1900 : (year < 2100 ? base1980 : base2100);
    const int leapDays = year < 1980 ? (year - 1983) / 4 : (year - 1980) / 4;
    return static_cast<int>(base + 0.242194 * (year - 1980) - leapDays);
}

// The 国民の祝日 of a year, with the ceremonies that their own laws made holidays.
void SetHolidaysOfTheLaw(YearOfDays& days, int year)
{
    days.Set(1, 1, "元日");
    days.Set(1, year < 2000 ? 15 : NthWeekday(year, 1, kMonday, 2), "成人の日");
    if (year >= 1967) days.Set(2, 11, "建国記念の日");
    if (year >= 2020) days.Set(2, 23, "天皇誕生日");
    if (year <= 2150) {
        days.Set(3, EquinoxDay(year, 20.8357, 20.8431, 21.8510), "春分の日");
        days.Set(9, EquinoxDay(year, 23.2588, 23.2488, 24.2488), "秋分の日");
    }
    days.Set(4, 29, year < 1989 ? "天皇誕生日" : (year < 2007 ? "みどりの日" : "昭和の日"));
    days.Set(5, 3, "憲法記念日");
    if (year >= 2007) days.Set(5, 4, "みどりの日");
    days.Set(5, 5, "こどもの日");

    // The Tokyo games moved three holidays in 2020 and 2021.
    if (year == 2020 || year == 2021) {
        days.Set(7, year == 2020 ? 23 : 22, "海の日");
        days.Set(7, year == 2020 ? 24 : 23, "スポーツの日");
        days.Set(8, year == 2020 ? 10 : 8, "山の日");
    } else {
        if (year >= 1996) days.Set(7, year < 2003 ? 20 : NthWeekday(year, 7, kMonday, 3), "海の日");
        if (year >= 2016) days.Set(8, 11, "山の日");
        if (year >= 1966)
            days.Set(10, year < 2000 ? 10 : NthWeekday(year, 10, kMonday, 2),
                     year < 2020 ? "体育の日" : "スポーツの日");
    }
    if (year >= 1966) days.Set(9, year < 2003 ? 15 : NthWeekday(year, 9, kMonday, 3), "敬老の日");
    days.Set(11, 3, "文化の日");
    days.Set(11, 23, "勤労感謝の日");
    if (year >= 1989 && year <= 2018) days.Set(12, 23, "天皇誕生日");

    switch (year) {
        case 1959:
            days.Set(4, 10, "皇太子明仁親王の結婚の儀");
            break;
        case 1989:
            days.Set(2, 24, "昭和天皇の大喪の礼");
            break;
        case 1990:
            days.Set(11, 12, "即位礼正殿の儀");
            break;
        case 1993:
            days.Set(6, 9, "皇太子徳仁親王の結婚の儀");
            break;
        case 2019:
            days.Set(5, 1, "天皇の即位の日");
            days.Set(10, 22, "即位礼正殿の儀の行われる日");
            break;
        default:
            break;
    }
}

// 振替休日, from 12 April 1973: a holiday on a Sunday gives the next day off; from 2007 on the
// next day that is no holiday itself.
void SetSubstituteHolidays(YearOfDays& days, const YearOfDays& law, int year)
{
    if (year < 1973) return;
    const int lawStart = year == 1973 ? law.Ordinal(4, 12) : 0;
    for (int ordinal = lawStart; ordinal < law.Days(); ++ordinal) {
        if (!law.Name(ordinal) || law.WeekdayOf(ordinal) != kSunday) continue;
        int substitute = ordinal + 1;
        if (year >= 2007)
            while (law.Name(substitute)) ++substitute;
        if (substitute < days.Days() && !law.Name(substitute)) days.SetAt(substitute, "振替休日");
    }
}

// 国民の休日, from 1986: a day between two 国民の祝日 is a holiday too; until 2006 not when it is
// a Sunday or a 振替休日 already.
void SetBridgeHolidays(YearOfDays& days, const YearOfDays& law, int year)
{
    if (year < 1986) return;
    for (int ordinal = 1; ordinal + 1 < law.Days(); ++ordinal) {
        if (law.Name(ordinal) || !law.Name(ordinal - 1) || !law.Name(ordinal + 1)) continue;
        if (days.Name(ordinal)) continue;  // a 振替休日 already
        if (year < 2007 && law.WeekdayOf(ordinal) == kSunday) continue;
        days.SetAt(ordinal, "国民の休日");
    }
}

}  // namespace

std::vector<NationalHoliday> NationalHolidays(int year)
{
    if (year < 1948 || year > 9999) return {};
    YearOfDays law(year);
    SetHolidaysOfTheLaw(law, year);
    YearOfDays days = law;
    SetSubstituteHolidays(days, law, year);
    SetBridgeHolidays(days, law, year);

    // The law took effect on 20 July 1948.
    const int first = year == 1948 ? days.Ordinal(7, 20) : 0;
    std::vector<NationalHoliday> holidays;
    for (int ordinal = first; ordinal < days.Days(); ++ordinal) {
        if (const char* name = days.Name(ordinal)) {
            const CivilDate date = days.DateOf(ordinal);
            holidays.push_back({date.month, date.day, name});
        }
    }
    return holidays;
}
