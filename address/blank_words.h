#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

// Most of a record is blanks, so its slots are trimmed eight bytes at a time: a word of
// blanks XOR blanks is zero, and the first (last) byte that is not a blank is the lowest
// (highest) non-zero byte of the word. The word-wise paths need a little-endian processor;
// elsewhere the bytes are looked at one by one.
constexpr std::uint64_t kBlankWord = 0x2020202020202020;
constexpr bool kWordWise = std::endian::native == std::endian::little;

inline std::uint64_t LoadWord(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

inline std::uint64_t NonBlanksOfWord(const char* bytes)
{
    return LoadWord(bytes) ^ kBlankWord;
}

// Where the first byte that is not a blank is, or bytes.size().
inline size_t FirstNonBlank(std::string_view bytes)
{
    size_t i = 0;
    if constexpr (kWordWise)
        for (; i + 8 <= bytes.size(); i += 8)
            if (const std::uint64_t rest = NonBlanksOfWord(bytes.data() + i))
                return i + static_cast<size_t>(std::countr_zero(rest)) / 8;
    while (i < bytes.size() && bytes[i] == ' ') ++i;
    return i;
}

// Where the trailing blanks begin (0 when all are blanks).
inline size_t EndOfNonBlanks(std::string_view bytes)
{
    size_t end = bytes.size();
    if constexpr (kWordWise)
        for (; end >= 8; end -= 8)
            if (const std::uint64_t rest = NonBlanksOfWord(bytes.data() + end - 8))
                return end - static_cast<size_t>(std::countl_zero(rest)) / 8;
    while (end > 0 && bytes[end - 1] == ' ') --end;
    return end;
}

// The bytes without the blanks around them.
inline std::string_view TrimSlot(std::string_view bytes)
{
    const size_t first = FirstNonBlank(bytes);
    return first == bytes.size() ? std::string_view() : bytes.substr(first, EndOfNonBlanks(bytes) - first);
}

inline std::string_view TrimRightSlot(std::string_view bytes)
{
    return bytes.substr(0, EndOfNonBlanks(bytes));
}
