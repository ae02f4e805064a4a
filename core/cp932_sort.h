#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

// Sorts many CP932 texts in the order CompareCp932AsText gives, without decoding them, equal
// texts in the order of their rows (a stable sort).

// One text of the sort. The caller sets row; the rest is the sort's own.
struct Cp932SortItem {
    // The text's next eight characters, each as its code point + 1 in 16 bits, 0 past the
    // text's end: two keys compare as the texts do up to there.
    std::uint64_t high = 0, low = 0;
    std::uint32_t row = 0;
    std::uint32_t next = 0;  // where the characters after the key begin in the row's bytes
};

// The bytes of a row (shorter than 4 GiB); called from several threads at once.
using Cp932RowBytes = std::function<std::string_view(std::uint32_t row)>;

// Sorts the items by the texts of their rows, on up to `threads` threads side by side (the
// calling thread among them; 1 sorts on the calling thread alone).
void SortAsCp932Text(std::span<Cp932SortItem> items, const Cp932RowBytes& bytesOf, int threads);
