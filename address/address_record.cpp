#include "address/address_record.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/cp932.h"
#include "core/cp932_bytes.h"

namespace {

// Most of a record is blanks, so the trimming looks at eight bytes at a time: a word of
// blanks XOR blanks is zero, and the first (last) byte that is not a blank is the lowest
// (highest) non-zero byte of the word.
constexpr std::uint64_t kBlankWord = 0x2020202020202020;
constexpr bool kWordWise = std::endian::native == std::endian::little;

std::uint64_t NonBlanksOfWord(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word ^ kBlankWord;
}

// Where the first byte that is not a blank is, or bytes.size().
size_t FirstNonBlank(std::string_view bytes)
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
size_t EndOfNonBlanks(std::string_view bytes)
{
    size_t end = bytes.size();
    if constexpr (kWordWise)
        for (; end >= 8; end -= 8)
            if (const std::uint64_t rest = NonBlanksOfWord(bytes.data() + end - 8))
                return end - static_cast<size_t>(std::countl_zero(rest)) / 8;
    while (end > 0 && bytes[end - 1] == ' ') --end;
    return end;
}

std::string_view TrimSlot(std::string_view bytes)
{
    const size_t first = FirstNonBlank(bytes);
    return first == bytes.size() ? std::string_view() : bytes.substr(first, EndOfNonBlanks(bytes) - first);
}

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

std::string_view TrimRightSlot(std::string_view bytes)
{
    return bytes.substr(0, EndOfNonBlanks(bytes));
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
    int width = 0;
    for (const FieldSlot& slot : FieldSlots())
        if (slot.field == field) width += slot.width;
    for (const FieldSlot& slot : ContinuationSlots())
        if (slot.field == field) width += slot.width;
    return width;
}

void EncodeRawRecordInto(const AddressFields& cp932Fields, char* record)
{
    std::memset(record, ' ', kRecordSize);
    for (const FieldSlot& slot : FieldSlots()) {
        const std::string_view value = cp932Fields[slot.field];
        const FieldSlot* more = ContinuationOf(slot.field);
        const auto width = static_cast<size_t>(slot.width);
        if (!more || value.size() <= width) {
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
