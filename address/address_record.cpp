#include "address/address_record.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "address/blank_words.h"
#include "core/cp932.h"
#include "core/cp932_bytes.h"

namespace {

// Bytes of the whole characters at the start of value that fit into limit bytes.
size_t WholeCharacters(std::string_view value, size_t limit)
{
    // A value that fits is taken whole; only a cut has to find a character boundary.
    size_t used = value.size() <= limit ? value.size() : 0;
    while (used < value.size()) {
        const size_t length = Cp932CharLength(value.data(), used, value.size());
        if (used + length > limit) break;
        used += length;
    }
    return used;
}

// Copies whole characters of value into the slot and fills the rest with blanks; returns
// the bytes of value it took.
size_t PutSlot(char* slot, int width, std::string_view value)
{
    const auto limit = static_cast<size_t>(width);
    const size_t used = WholeCharacters(value, limit);
    std::memcpy(slot, value.data(), used);
    std::memset(slot + used, ' ', limit - used);
    return used;
}

const FieldSlot* ContinuationOf(AddressField field)
{
    for (const FieldSlot& slot : ContinuationSlots())
        if (slot.field == field) return &slot;
    return nullptr;
}

}  // namespace

const std::array<FieldSlot, kAddressFieldCount>& FieldSlots()
{
    static const std::array<FieldSlot, kAddressFieldCount> slots = {{
        {AddressField::Id, 0, 1},
        {AddressField::CardMark1, 1, 1},
        {AddressField::CardMark2, 2, 1},
        {AddressField::CardMark3, 3, 1},
        {AddressField::Birthday, 4, 8},
        {AddressField::Name, 12, 40},
        {AddressField::Phone1, 52, 20},
        {AddressField::Phone2, 72, 20},
        {AddressField::PostalCode, 92, 6},
        {AddressField::Address, 98, 70},
        {AddressField::Notes1, 168, 70},
        {AddressField::Notes2, 238, 70},
        {AddressField::Notes3, 308, 70},
        {AddressField::Notes4, 378, 70},
        {AddressField::Furigana, 448, 14},
    }};
    return slots;
}

const std::array<FieldSlot, 2>& ContinuationSlots()
{
    static const std::array<FieldSlot, 2> slots = {{
        {AddressField::PostalCode, 462, kPostalCodeBytes - 6},
        {AddressField::Furigana, 464, kFuriganaBytes - 14},
    }};
    return slots;
}

int SlotWidth(AddressField field)
{
    // Asked for every value of a batch: the widths are added up once.
    static const std::array<int, kAddressFieldCount> widths = [] {
        std::array<int, kAddressFieldCount> sums{};
        for (const FieldSlot& slot : FieldSlots()) sums[static_cast<size_t>(slot.field)] += slot.width;
        for (const FieldSlot& slot : ContinuationSlots()) sums[static_cast<size_t>(slot.field)] += slot.width;
        return sums;
    }();
    return widths[static_cast<size_t>(field)];
}

namespace {

// Fills the record with blanks in sixteen-byte stores: a memset of this known size becomes a
// string instruction that is slow to start on some processors, and a batch does it once a
// record. Unrolled, the stores are not turned back into that memset.
void BlankRecord(char* record)
{
#if defined(__SSE2__)
    const __m128i blanks = _mm_set1_epi8(' ');
#pragma GCC unroll 32
    for (int i = 0; i < kRecordSize; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(record + i), blanks);
#else
    std::memset(record, ' ', kRecordSize);
#endif
}

// memcpy for a value into its slot: most are a few bytes long, which overlapping word copies
// handle without a call.
void CopyShort(char* to, std::string_view value)
{
    const char* from = value.data();
    const size_t n = value.size();
    std::uint64_t a, b;
    if (n >= 8 && n <= 16) {
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + n - 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + n - 8, &b, 8);
    } else if (n >= 4 && n < 8) {
        std::uint32_t c, d;
        std::memcpy(&c, from, 4);
        std::memcpy(&d, from + n - 4, 4);
        std::memcpy(to, &c, 4);
        std::memcpy(to + n - 4, &d, 4);
    } else if (n < 4) {
        for (size_t i = 0; i < n; ++i) to[i] = from[i];
    } else {
        std::memcpy(to, from, n);
    }
}

}  // namespace

void EncodeRawRecordInto(const RawFieldViews& cp932Values, char* record)
{
    BlankRecord(record);
    for (const FieldSlot& slot : FieldSlots()) {
        const std::string_view value = cp932Values[static_cast<int>(slot.field)];
        const auto width = static_cast<size_t>(slot.width);
        if (value.size() <= width) {
            CopyShort(record + slot.offset, value);
            continue;
        }
        const FieldSlot* more = ContinuationOf(slot.field);
        if (!more) {
            PutSlot(record + slot.offset, slot.width, value);
            continue;
        }
        // A longer value is cut at the end of slot and tail together, never inside a character,
        // and split between them byte for byte, so that it reads back exactly as it was.
        const std::string_view kept =
            value.substr(0, WholeCharacters(value, width + static_cast<size_t>(more->width)));
        std::memcpy(record + slot.offset, kept.data(), width);
        PutSlot(record + more->offset, more->width, kept.substr(width));
    }
}

void EncodeRawRecordInto(const AddressFields& cp932Fields, char* record)
{
    RawFieldViews values;
    for (int i = 0; i < kAddressFieldCount; ++i) values[i] = cp932Fields.values[i];
    EncodeRawRecordInto(values, record);
}

AddressRecord EncodeRawRecord(const AddressFields& cp932Fields)
{
    AddressRecord record;
    EncodeRawRecordInto(cp932Fields, record.data());
    return record;
}

RawFieldViews RawFieldsOf(std::string_view record, ContinuedValueStore& joined)
{
    RawFieldViews views;
    for (const FieldSlot& slot : FieldSlots()) {
        if (static_cast<size_t>(slot.offset) >= record.size()) continue;
        views[static_cast<int>(slot.field)] = TrimSlot(record.substr(slot.offset, slot.width));
        const FieldSlot* more = ContinuationOf(slot.field);
        if (!more || static_cast<size_t>(more->offset) >= record.size()) continue;
        const std::string_view tail = TrimRightSlot(record.substr(more->offset, more->width));
        if (tail.empty()) continue;
        // The value goes on in the tail, byte for byte after the whole slot.
        std::string& value = joined[static_cast<size_t>(more - ContinuationSlots().data())];
        value = record.substr(slot.offset, slot.width);
        value += tail;
        views[static_cast<int>(slot.field)] = TrimSlot(value);
    }
    return views;
}

AddressFields DecodeRawRecord(std::string_view record)
{
    ContinuedValueStore joined;
    const RawFieldViews views = RawFieldsOf(record, joined);
    AddressFields fields;
    for (int i = 0; i < kAddressFieldCount; ++i) fields.values[i] = std::string(views[i]);
    return fields;
}

std::string ContinuedValues(std::string_view record)
{
    std::string values;
    for (const FieldSlot& more : ContinuationSlots()) {
        const auto offset = static_cast<size_t>(more.offset);
        if (offset >= record.size()) continue;
        const std::string_view tail = TrimRightSlot(record.substr(offset, static_cast<size_t>(more.width)));
        if (tail.empty()) continue;
        for (const FieldSlot& slot : FieldSlots())
            if (slot.field == more.field)
                values += record.substr(static_cast<size_t>(slot.offset), static_cast<size_t>(slot.width));
        values += tail;
        values += ' ';
    }
    return values;
}

AddressRecord EncodeRecord(const AddressFields& fields)
{
    AddressFields bytes;
    for (int i = 0; i < kAddressFieldCount; ++i) bytes.values[i] = EncodeCp932(fields.values[i]);
    return EncodeRawRecord(bytes);
}

AddressFields DecodeRecord(const AddressRecord& record)
{
    AddressFields fields = DecodeRawRecord(std::string_view(record.data(), record.size()));
    for (std::string& value : fields.values) value = DecodeCp932(value);
    return fields;
}

const char* FieldLabel(AddressField field)
{
    switch (field) {
        case AddressField::Id:
            return "ID";
        case AddressField::Birthday:
            return "誕生日";
        case AddressField::Name:
            return "氏名";
        case AddressField::Phone1:
            return "電話1";
        case AddressField::Phone2:
            return "電話2";
        case AddressField::PostalCode:
            return "郵便番号";
        case AddressField::Address:
            return "住所";
        case AddressField::Notes1:
        case AddressField::Notes2:
        case AddressField::Notes3:
        case AddressField::Notes4:
            return "備考";
        case AddressField::Furigana:
            return "ふりがな";
        default:
            return "賀状";
    }
}
