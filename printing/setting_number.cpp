#include "printing/setting_number.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

size_t SkipDigits(std::string_view text, size_t i)
{
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

// The length of the longest prefix that reads as a decimal number.
size_t NumberLength(std::string_view text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t digitsStart = i;
    i = SkipDigits(text, i);
    if (i < text.size() && text[i] == '.') i = SkipDigits(text, i + 1);
    if (i == digitsStart || (i == digitsStart + 1 && text[digitsStart] == '.')) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < text.size() && IsDigit(text[e])) i = SkipDigits(text, e);
    }
    return i;
}

}  // namespace

int SettingNumber(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    text.remove_prefix(start);
    const size_t length = NumberLength(text);
    if (length == 0) return 0;
    // from_chars takes no leading plus sign.
    const size_t skip = text[0] == '+' ? 1 : 0;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data() + skip, text.data() + length, value);
    if (error == std::errc::result_out_of_range) {
        // Too small a number reads as 0, too large a one as the limit of its sign.
        const std::string_view number = text.substr(0, length);
        const bool tiny =
            number.find("e-") != std::string_view::npos || number.find("E-") != std::string_view::npos;
        value = tiny ? 0 : (text[0] == '-' ? -1e300 : 1e300);
    } else if (error != std::errc()) {
        return 0;
    }
    return static_cast<int>(std::clamp(std::nearbyint(value), -32768.0, 32767.0));
}
