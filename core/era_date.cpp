#include "core/era_date.h"

#include <array>

namespace {

struct Era {
    std::string_view name;
    char letter;
    CivilDate firstDay;  // the era's first day (for Meiji, the first Gregorian day)
    int firstYear;       // the Gregorian year of the era's year 1
};

constexpr std::array<Era, 5> kEras = {{
    {"令和", 'R', {2019, 5, 1}, 2019},
    {"平成", 'H', {1989, 1, 8}, 1989},
    {"昭和", 'S', {1926, 12, 25}, 1926},
    {"大正", 'T', {1912, 7, 30}, 1912},
    {"明治", 'M', {1873, 1, 1}, 1868},
}};

bool Consume(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

const Era* ConsumeEra(std::string_view& text)
{
    for (const Era& era : kEras) {
        if (Consume(text, era.name)) return &era;
        if (!text.empty() && (text[0] == era.letter || text[0] == era.letter - 'A' + 'a')) {
            text.remove_prefix(1);
            return &era;
        }
    }
    return nullptr;
}

// One to maxDigits digits, half width or full width (０ to ９); -1 when there are none.
int ConsumeNumber(std::string_view& text, int maxDigits)
{
    static constexpr std::string_view kFullWidthZero = "０";  // EF BC 90; ９ is EF BC 99
    int value = 0;
    int digits = 0;
    while (digits < maxDigits && !text.empty()) {
        if (text[0] >= '0' && text[0] <= '9') {
            value = value * 10 + (text[0] - '0');
            text.remove_prefix(1);
        } else if (text.size() >= 3 && text.substr(0, 2) == kFullWidthZero.substr(0, 2) &&
                   static_cast<unsigned char>(text[2]) >= 0x90 &&
                   static_cast<unsigned char>(text[2]) <= 0x99) {
            value = value * 10 + (static_cast<unsigned char>(text[2]) - 0x90);
            text.remove_prefix(3);
        } else {
            break;
        }
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

bool Before(const CivilDate& a, const CivilDate& b)
{
    if (a.year != b.year) return a.year < b.year;
    if (a.month != b.month) return a.month < b.month;
    return a.day < b.day;
}

}  // namespace

std::optional<CivilDate> ParseEraDate(std::string_view text)
{
    const Era* era = ConsumeEra(text);
    if (!era) return std::nullopt;
    const int eraYear = Consume(text, "元") ? 1 : ConsumeNumber(text, 3);
    if (eraYear < 1) return std::nullopt;

    int month = -1;
    int day = -1;
    if (Consume(text, "年")) {
        month = ConsumeNumber(text, 2);
        if (!Consume(text, "月")) return std::nullopt;
        day = ConsumeNumber(text, 2);
        Consume(text, "日");
    } else if (Consume(text, "/")) {
        month = ConsumeNumber(text, 2);
        if (!Consume(text, "/")) return std::nullopt;
        day = ConsumeNumber(text, 2);
    }
    if (!text.empty()) return std::nullopt;

    const CivilDate date{era->firstYear + eraYear - 1, month, day};
    if (!IsRealDate(date) || Before(date, era->firstDay)) return std::nullopt;
    return date;
}
