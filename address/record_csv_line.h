#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "address/address_record.h"

// Writes the CSV line of a stored record: the bytes AppendCsvLine makes of RawFieldsOf(record),
// taken straight from the record's slots into the caller's buffer. An export formats every
// record it meets, so where the processor has AVX2 the values are neither cut out into views
// nor appended to a string one by one: each slot is loaded 32 bytes at a time, its blanks,
// quotes and commas are found by comparing all its bytes at once, and the loaded bytes are
// stored as they are, the line going on after the value's last byte that is not a blank. Only a
// value with a quote (or, left bare, a comma) or one that goes on in the record's tail is
// copied in pieces. Elsewhere the line is made the plain way.
class RecordCsvWriter {
public:
    // With vector false the line is made the plain way, as on processors without AVX2.
    explicit RecordCsvWriter(int csvMode, bool vector = true);

    // The most one line takes, with room for the stores that run up to 96 bytes past a
    // value: every byte of the record a doubled quote.
    static constexpr size_t kLineRoom = 2 * kRecordSize + 128;

    // Writes the line (without its line end) of a whole record of kRecordSize bytes to out,
    // which has room for kLineRoom bytes; returns the end of the line.
    char* Write(const char* record, char* out) const;

    // A column's slot as the vector path reads it.
    struct Slot {
        int offset = 0;
        int width = 0;
        int vectors = 0;                    // 32-byte loads that cover the slot
        std::uint64_t low = 0, high = 0;    // the bits of the slot's bytes 0-63 and 64-95
        std::uint32_t tail = 0;             // the bits of its continuation in the tail's marks
        int moreOffset = 0, moreWidth = 0;  // the continuation (a width of 0 when none)
    };

private:
    char* WritePlain(const char* record, char* out) const;

    std::array<Slot, kAddressFieldCount> slots_;  // in the order of the columns
    int csvMode_;
    bool quoteAll_;
    bool vector_;
};
