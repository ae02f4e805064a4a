#include "address/record_csv_line.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "address/blank_words.h"
#include "address/csv_line.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The continuations lie in the 32 bytes from here: a postal code's at bits 0-1, a reading's at 2-27.
constexpr int kTailOffset = 462;

std::uint64_t LowBits(int count)
{
    return count <= 0 ? 0 : count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

#if defined(__x86_64__)
// Copies count bytes in pieces of 16, reading and writing up to 15 bytes past them.
char* Copy16(char* out, const char* from, int count)
{
    for (int i = 0; i < count; i += 16) std::memcpy(out + i, from + i, 16);
    return out + count;
}

// The value quoted, its quotes doubled.
char* PutQuoted(std::string_view value, char* out)
{
    *out++ = '"';
    for (const char c : value) {
        *out++ = c;
        if (c == '"') *out++ = '"';
    }
    *out++ = '"';
    return out;
}

// A value that goes on in the record's tail, joined as RawFieldsOf joins it: the whole slot,
// then the tail without its trailing blanks, both trimmed.
char* PutJoined(const char* record, const RecordCsvWriter::Slot& slot, bool quoteAll, char* out)
{
    char joined[kRecordSize];
    const auto width = static_cast<size_t>(slot.width);
    const std::string_view tail =
        TrimRightSlot({record + slot.moreOffset, static_cast<size_t>(slot.moreWidth)});
    std::memcpy(joined, record + slot.offset, width);
    std::memcpy(joined + width, tail.data(), tail.size());
    const std::string_view value = TrimSlot({joined, width + tail.size()});
    if (quoteAll || value.find_first_of(",\"") != std::string_view::npos) return PutQuoted(value, out);
    std::memcpy(out, value.data(), value.size());
    return out + value.size();
}

#define TOMOKA_AVX2 __attribute__((target("avx2"), always_inline)) inline

TOMOKA_AVX2 std::uint32_t BitsOfEqual(__m256i bytes, char byte)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(byte))));
}

TOMOKA_AVX2 __m256i Load(const char* at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// The bits of up to 96 bytes: bytes 0-63 in low, 64-95 in high.
struct Bits {
    std::uint64_t low = 0, high = 0;
    void Put(int vector, std::uint32_t bits)
    {
        if (vector < 2)
            low |= std::uint64_t{bits} << (32 * vector);
        else
            high = bits;
    }
    bool Any() const { return (low | high) != 0; }
};

// Writes the value of a slot without a continuation.
__attribute__((target("avx2"))) char* PutSlot(const char* record, const RecordCsvWriter::Slot& slot,
                                              bool quoteAll, char* out)
{
    __m256i bytes[3];
    Bits nonBlank, quotes, commas;
    for (int v = 0; v < slot.vectors; ++v) {
        bytes[v] = Load(record + slot.offset + 32 * v);
        nonBlank.Put(v, ~BitsOfEqual(bytes[v], ' '));
        quotes.Put(v, BitsOfEqual(bytes[v], '"'));
        if (!quoteAll) commas.Put(v, BitsOfEqual(bytes[v], ','));
    }
    nonBlank.low &= slot.low;
    nonBlank.high &= slot.high;
    if (!nonBlank.Any()) return quoteAll ? std::copy_n("\"\"", 2, out) : out;
    const int first = nonBlank.low ? std::countr_zero(nonBlank.low) : 64 + std::countr_zero(nonBlank.high);
    const int end =
        nonBlank.high ? 128 - std::countl_zero(nonBlank.high) : 64 - std::countl_zero(nonBlank.low);
    const int length = end - first;
    // Quotes and commas are no blanks: those of the slot's bytes are the value's.
    const bool special =
        ((quotes.low | commas.low) & slot.low) != 0 || ((quotes.high | commas.high) & slot.high) != 0;
    if (special) {
        // Quoted, each quote copied with the bytes before it and doubled.
        const char* bytesOfSlot = record + slot.offset;
        int from = first;
        const auto copyThrough = [&](int quote) {
            out = Copy16(out, bytesOfSlot + from, quote + 1 - from);
            *out++ = '"';
            from = quote + 1;
        };
        *out++ = '"';
        for (std::uint64_t q = quotes.low & slot.low; q != 0; q &= q - 1) copyThrough(std::countr_zero(q));
        for (std::uint64_t q = quotes.high & slot.high; q != 0; q &= q - 1)
            copyThrough(64 + std::countr_zero(q));
        out = Copy16(out, bytesOfSlot + from, end - from);
        *out++ = '"';
        return out;
    }
    if (quoteAll) *out++ = '"';
    if (first == 0) {
        // The loaded bytes themselves; the next column's bytes overwrite what lies past the value.
        for (int v = 0; v < slot.vectors; ++v)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * v), bytes[v]);
        out += length;
    } else {
        // Values end at byte 490 at the latest, so the copy stays inside the record.
        out = Copy16(out, record + slot.offset + first, length);
    }
    if (quoteAll) *out++ = '"';
    return out;
}

__attribute__((target("avx2"))) char* WriteAvx2(
    const char* record, const std::array<RecordCsvWriter::Slot, kAddressFieldCount>& slots, bool quoteAll,
    char* out)
{
    const std::uint32_t tails = ~BitsOfEqual(Load(record + kTailOffset), ' ');
    for (int i = 0; i < kAddressFieldCount; ++i) {
        if (i > 0) *out++ = ',';
        const RecordCsvWriter::Slot& slot = slots[i];
        out = (tails & slot.tail) != 0 ? PutJoined(record, slot, quoteAll, out)
                                       : PutSlot(record, slot, quoteAll, out);
    }
    return out;
}
#endif

}  // namespace

RecordCsvWriter::RecordCsvWriter(int csvMode, bool vector)
    : csvMode_(csvMode), quoteAll_(csvMode == kCsvQuoted), vector_(vector)
{
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    vector_ = vector && avx2;
#else
    vector_ = false;
#endif
    for (const FieldSlot& field : FieldSlots()) {
        Slot& slot = slots_[static_cast<int>(field.field)];
        slot.offset = field.offset;
        slot.width = field.width;
        slot.vectors = (field.width + 31) / 32;
        // The vector path loads up to 96 bytes of a slot, all inside the record.
        if (slot.vectors > 3 || field.offset + 32 * slot.vectors > kRecordSize) vector_ = false;
        slot.low = LowBits(field.width);
        slot.high = LowBits(field.width - 64);
    }
    for (const FieldSlot& more : ContinuationSlots()) {
        Slot& slot = slots_[static_cast<int>(more.field)];
        slot.moreOffset = more.offset;
        slot.moreWidth = more.width;
        if (more.offset < kTailOffset || more.offset + more.width > kTailOffset + 32) {
            vector_ = false;  // the vector path finds the continuations in one load
            continue;
        }
        slot.tail = static_cast<std::uint32_t>(LowBits(more.width) << (more.offset - kTailOffset));
    }
}

char* RecordCsvWriter::Write(const char* record, char* out) const
{
#if defined(__x86_64__)
    if (vector_) return WriteAvx2(record, slots_, quoteAll_, out);
#endif
    return WritePlain(record, out);
}

char* RecordCsvWriter::WritePlain(const char* record, char* out) const
{
    ContinuedValueStore joined;
    std::string line;
    AppendCsvLine(RawFieldsOf({record, kRecordSize}, joined), csvMode_, line);
    return std::copy(line.begin(), line.end(), out);
}
