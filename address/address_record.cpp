#include "address/address_record.h"

#include <cstring>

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
