#include "address/birthday_forms.h"

#include <array>
#include <cstdio>
#include <vector>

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
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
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

// Reads the numbers of the text, with the separators between them; false when something
// else stands in it.
bool ReadNumbers(std::string_view text, std::vector<int>& numbers, std::vector<std::string>& separators)
{
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] >= '0' && text[i] <= '9') {
            int value = 0, digits = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 9) {
                value = value * 10 + (text[i++] - '0');
                ++digits;
            }
            if (digits == 9) return false;
            numbers.push_back(value);
            separators.emplace_back();
            continue;
        }
        const size_t start = i;
        NextCodePoint(text, i);
        if (separators.empty()) return false;
        separators.back() += text.substr(start, i - start);
    }
    return true;
}

}  // namespace

std::optional<std::string> BirthdayDigits(std::string_view raw)
{
    std::string text = Normalised(raw);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    int base = 0;
    for (const Era& era : kEras) {
        const std::string name = era.name;
        if (text.rfind(name, 0) == 0) {
            base = era.firstYear - 1;
            text.erase(0, name.size());
        } else if (!text.empty() && text[0] == era.letter) {
            base = era.firstYear - 1;
            text.erase(0, 1);
        }
        if (base) break;
    }
    std::vector<int> numbers;
    std::vector<std::string> separators;
    if (!ReadNumbers(text, numbers, separators) || numbers.size() != 3) return std::nullopt;
    // The separators: one kind between the numbers, or 年 月 日.
    const bool kanji =
        separators[0] == "年" && separators[1] == "月" && (separators[2] == "日" || separators[2].empty());
    const bool marks = separators[0] == separators[1] && separators[2].empty() &&
                       (separators[0] == "/" || separators[0] == "-" || separators[0] == ".");
    if (!kanji && !marks) return std::nullopt;
    if (base && (numbers[0] < 1 || numbers[0] > 64)) return std::nullopt;
    const int year = base ? base + numbers[0] : numbers[0];
    if (!IsDate(year, numbers[1], numbers[2])) return std::nullopt;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%04d%02d%02d", year, numbers[1], numbers[2]);
    return std::string(digits);
}
