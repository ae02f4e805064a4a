#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

// Sorts many CP932 texts in the order CompareCp932AsText gives, without decoding them, equal
// texts in the order of their rows (a stable sort).

// One text of the sort. Plain data, so that room for a million of them is not written
// before the sort's first pass writes it (on several threads).
struct Cp932SortItem {
    // The text's next eight characters, each as its code point + 1 in 16 bits, 0 past the
    // text's end: two keys compare as the texts do up to there.
    std::uint64_t high, low;
    std::uint32_t row;
    std::uint32_t next;  // where the characters after the key begin in the row's bytes
};

// The bytes of a row (shorter than 4 GiB); called from several threads at once.
using Cp932RowBytes = std::function<std::string_view(std::uint32_t row)>;

// Sorts the rows 0 to items.size() - 1 by their texts, on up to `threads` threads side by
// side (the calling thread among them; 1 sorts on the calling thread alone): afterwards
// items[i].row is the row of the i-th text. What items held before is overwritten. An
// exception from bytesOf ends the sort, on whichever thread, and is thrown here.
void SortAsCp932Text(std::span<Cp932SortItem> items, const Cp932RowBytes& bytesOf, int threads);
