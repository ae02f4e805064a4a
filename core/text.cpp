#include "core/text.h"

#include <limits>

#include "core/cp932.h"
#include "core/utf8.h"

namespace {

// Byte offset of the character at 0-based character index n (text.size() when beyond).
size_t ByteOffsetOfChar(std::string_view text, int n)
{
    size_t i = 0;
    for (int k = 0; k < n && i < text.size(); ++k) NextCodePoint(text, i);
    return i;
}

int CharsInBytes(std::string_view text, size_t byteEnd)
{
    int count = 0;
    size_t i = 0;
    while (i < byteEnd && i < text.size()) {
        NextCodePoint(text, i);
        ++count;
    }
    return count;
}

}  // namespace

int CharCount(std::string_view text)
{
    return CharsInBytes(text, text.size());
}

std::string LeftChars(std::string_view text, int n)
{
    if (n <= 0) return {};
    return std::string(text.substr(0, ByteOffsetOfChar(text, n)));
}

std::string MidChars(std::string_view text, int start, int n)
{
    if (start < 1) start = 1;
    const size_t begin = ByteOffsetOfChar(text, start - 1);
    if (begin >= text.size()) return {};
    const std::string_view rest = text.substr(begin);
    if (n < 0) return std::string(rest);
    return std::string(rest.substr(0, ByteOffsetOfChar(rest, n)));
}

std::string RightChars(std::string_view text, int n)
{
    const int count = CharCount(text);
    if (n >= count) return std::string(text);
    return MidChars(text, count - n + 1);
}

int FindChars(std::string_view text, std::string_view needle, int start)
{
    if (start < 1) start = 1;
    const size_t begin = ByteOffsetOfChar(text, start - 1);
    if (begin > text.size()) return 0;
    if (needle.empty()) return begin <= text.size() && start <= CharCount(text) + 1 ? start : 0;
    // UTF-8 is self-synchronising: a byte match of a whole UTF-8 needle starts on a character.
    const size_t found = text.find(needle, begin);
    if (found == std::string_view::npos) return 0;
    return CharsInBytes(text, found) + 1;
}

bool Contains(std::string_view text, std::string_view needle)
{
    return text.find(needle) != std::string_view::npos;
}

int ByteWidth(std::string_view text)
{
    int width = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++width;
            ++i;
            continue;
        }
        width += Cp932Width(NextCodePoint(text, i));
    }
    return width;
}

std::string CutToWidth(std::string_view text, int width)
{
    int used = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t next = i;
        const int w = Cp932Width(NextCodePoint(text, next));
        if (used + w > width) break;
        used += w;
        i = next;
    }
    return std::string(text.substr(0, i));
}

std::string FitToWidth(std::string_view text, int width)
{
    if (width <= 0) return {};
    std::string out = CutToWidth(text, width);
    out.append(static_cast<size_t>(width - ByteWidth(out)), ' ');
    return out;
}

std::string TrimLeftBlanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRightBlanks(std::string_view text)
{
    const size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string TrimBlanks(std::string_view text)
{
    return TrimRightBlanks(TrimLeftBlanks(text));
}

long long ReadNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr long long kMax = std::numeric_limits<long long>::max();
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return negative ? -value : value;
}

std::string ReplaceLineBreaks(std::string_view text, std::string_view replacement)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out.append(replacement);
        } else if (text[i] == '\n') {
            out.append(replacement);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}
