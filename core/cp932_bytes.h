#pragma once

#include <cstddef>

// Character boundaries in CP932 bytes: a lead byte followed by a possible trail byte is one
// double-byte character; every other byte stands alone. The ASCII quote, comma, blank and
// "$" can never be the second byte of a character, so they can be looked for bytewise.
inline bool IsCp932Lead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline bool IsCp932Trail(unsigned char b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// Length of the character at bytes[i] (1 or 2).
inline size_t Cp932CharLength(const char* bytes, size_t i, size_t size)
{
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (IsCp932Lead(b) && i + 1 < size && IsCp932Trail(static_cast<unsigned char>(bytes[i + 1]))) return 2;
    return 1;
}
