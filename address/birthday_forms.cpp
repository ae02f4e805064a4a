#include "address/birthday_forms.h"

#include <array>
#include <cstdio>

#include "core/utf8.h"

namespace {

struct Era {
    const char* name;
    char letter;
    int firstYear;  // the Western year of its first year
};
constexpr std::array<Era, 5> kEras = {{
    {"明治", 'M', 1868},
    {"大正", 'T', 1912},
    {"昭和", 'S', 1926},
    {"平成", 'H', 1989},
    {"令和", 'R', 2019},
}};

// The text with full-width digits and letters made half-width, and 元 (first year) as 1.
std::string Normalised(std::string_view text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        char32_t c = NextCodePoint(text, i);
        if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;  // full-width ASCII
        if (c == U'元') c = '1';
        AppendUtf8(out, c);
    }
    return out;
}

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool IsDate(int year, int month, int day)
{
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1000 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    return day <= kDays[month - 1] && !(month == 2 && day == 29 && !IsLeap(year));
}

// Reads the numbers of the text (at most four), with the separators after each; false when
// something else stands in it.
struct Numbers {
    int count = 0;
    int values[4] = {};
    std::string_view separators[4];
};
bool ReadNumbers(std::string_view text, Numbers& n)
{
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] >= '0' && text[i] <= '9') {
            if (n.count == 4) return false;
            int value = 0, digits = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                if (++digits > 8) return false;
                value = value * 10 + (text[i++] - '0');
            }
            n.values[n.count++] = value;
            continue;
        }
        if (n.count == 0) return false;
        const size_t start = i;
        while (i < text.size() && !(text[i] >= '0' && text[i] <= '9')) ++i;
        if (!n.separators[n.count - 1].empty()) return false;
        n.separators[n.count - 1] = text.substr(start, i - start);
    }
    return true;
}

bool IsAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

std::optional<std::string> BirthdayDigits(std::string_view raw)
{
    // Most birthdays are ASCII (1960/04/01, S35.4.1): they need no normalising.
    std::string normalised;
    if (!IsAscii(raw)) {
        normalised = Normalised(raw);
        raw = normalised;
    }
    std::string_view text = raw;
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    int base = 0;
    for (const Era& era : kEras) {
        const std::string_view name = era.name;
        if (text.substr(0, name.size()) == name) {
            base = era.firstYear - 1;
            text.remove_prefix(name.size());
        } else if (!text.empty() && (text[0] == era.letter || text[0] == era.letter - 'A' + 'a')) {
            base = era.firstYear - 1;
            text.remove_prefix(1);
        }
        if (base) break;
    }
    Numbers n;
    if (!ReadNumbers(text, n) || n.count != 3) return std::nullopt;
    // The separators: one kind between the numbers, or 年 月 日.
    const std::string_view* sep = n.separators;
    const bool kanji = sep[0] == "年" && sep[1] == "月" && (sep[2] == "日" || sep[2].empty());
    const bool marks =
        sep[0] == sep[1] && sep[2].empty() && (sep[0] == "/" || sep[0] == "-" || sep[0] == ".");
    if (!kanji && !marks) return std::nullopt;
    if (base && (n.values[0] < 1 || n.values[0] > 64)) return std::nullopt;
    const int year = base ? base + n.values[0] : n.values[0];
    if (!IsDate(year, n.values[1], n.values[2])) return std::nullopt;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%04d%02d%02d", year, n.values[1], n.values[2]);
    return std::string(digits);
}
