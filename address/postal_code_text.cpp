/*
 * Walks UTF-8 text one code point at a time, so that ASCII and full-width forms of a digit count
 * alike. PostalCodeDigits takes whatever digits it meets, while SevenDigitCode gives up at the
 * first character that does not belong in a code.
 */
#include "address/postal_code_text.h"

#include "core/utf8.h"

namespace {

constexpr char32_t kFullWidthZero = U'０';
constexpr char32_t kFullWidthOffset = U'！' - U'!';

std::optional<char> DigitOf(char32_t c)
{
    if (c >= U'0' && c <= U'9') return static_cast<char>(c);
    if (c >= kFullWidthZero && c <= kFullWidthZero + 9) return static_cast<char>('0' + (c - kFullWidthZero));
    return std::nullopt;
}

bool IsHyphen(char32_t c)
{
    return c == U'-' || c == U'－' || c == U'ー' || c == U'‐' || c == U'−';
}

bool IsBlank(char32_t c)
{
    return c == U' ' || c == U'\u3000' || c == U'\t';
}

}  // namespace

std::string PostalCodeDigits(std::string_view text)
{
    std::string digits;
    for (size_t i = 0; i < text.size();)
        if (const std::optional<char> digit = DigitOf(NextCodePoint(text, i))) digits += *digit;
    return digits;
}

std::optional<std::string> SevenDigitCode(std::string_view text)
{
    std::string digits;
    bool hyphen = false;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        if (const std::optional<char> digit = DigitOf(c)) {
            digits += *digit;
        } else if (IsHyphen(c) && digits.size() == 3 && !hyphen) {
            // Taken once and only after exactly three digits: "100-0001" passes, "1000-001" and
            // "100--0001" do not.
            hyphen = true;
        } else if (!IsBlank(c) && !(c == U'〒' && digits.empty())) {
            return std::nullopt;
        }
    }
    if (digits.size() != 7) return std::nullopt;
    return digits;
}

std::string FormatPostalCode(std::string_view sevenDigits)
{
    // Needs at least three characters, as substr(3) throws on a shorter text.
    return std::string(sevenDigits.substr(0, 3)) + "-" + std::string(sevenDigits.substr(3));
}

std::string AddressKey(std::string_view address)
{
    std::string key;
    for (size_t i = 0; i < address.size();) {
        const char32_t c = NextCodePoint(address, i);
        if (IsBlank(c)) continue;
        const bool asciiWord =
            (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
        // "1" (U+0031) plus the offset 0xFEE0 becomes U+FF11; ASCII punctuation, such as a hyphen,
        // stays as typed.
        AppendUtf8(key, asciiWord ? c + kFullWidthOffset : c);
    }
    return key;
}
