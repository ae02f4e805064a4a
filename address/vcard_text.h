#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// What reading and writing vCards share.

// A record has four note slots; a card's NOTE holds them as lines.
constexpr int kVcardNoteSlots = 4;

// The parts that are not empty, joined by the separator, in place of what out held.
inline void JoinNonEmptyInto(std::string& out, std::initializer_list<std::string_view> parts,
                             std::string_view separator)
{
    out.clear();
    for (const std::string_view part : parts) {
        if (part.empty()) continue;
        if (!out.empty()) out += separator;
        out += part;
    }
}

inline std::string JoinNonEmpty(std::initializer_list<std::string_view> parts, std::string_view separator)
{
    std::string out;
    JoinNonEmptyInto(out, parts, separator);
    return out;
}
