#pragma once

#include <array>
#include <string>
#include <string_view>

// One address: fifteen text values in the column order of the CSV files.
enum class AddressField {
    Id,
    Birthday,
    Name,
    Phone1,
    Phone2,
    PostalCode,
    Address,
    Notes1,
    Notes2,
    Notes3,
    Notes4,
    Furigana,
    CardMark1,
    CardMark2,
    CardMark3,
};
constexpr int kAddressFieldCount = 15;

// The values as shown and edited in the address book, UTF-8, not limited to the slot widths.
// The batch operations use the same shape with CP932 bytes (the "raw" functions below), so
// that they never convert a record they only pass through.
struct AddressFields {
    std::array<std::string, kAddressFieldCount> values;

    std::string& operator[](AddressField field) { return values[static_cast<int>(field)]; }
    const std::string& operator[](AddressField field) const { return values[static_cast<int>(field)]; }
    bool operator==(const AddressFields&) const = default;
};

// A stored record of JYUSHO.DAT: CP932 text in fixed slots, padded with blanks.
constexpr int kRecordSize = 512;
using AddressRecord = std::array<char, kRecordSize>;
constexpr unsigned char kDeletedMark = 0xFF;

struct FieldSlot {
    AddressField field;
    int offset;
    int width;
};
// The fifteen slots in the order they lie in the record; bytes 462 to 511 are reserved blanks.
const std::array<FieldSlot, kAddressFieldCount>& FieldSlots();
// Two slots go on in the first bytes of the reserved tail, so that a seven-digit postal code
// ("123-4567") and a reading of 20 kana fit: a longer value fills its slot and goes on in the
// tail byte for byte; a value that fits its slot leaves the tail blank, so such a record is
// byte for byte what it always was.
const std::array<FieldSlot, 2>& ContinuationSlots();
// The continued values (postal code, reading) of a record whose tail holds a continuation,
// each slot joined with its continuation and followed by a blank; empty when the tail is
// blank, as in every record whose values fit their slots.
std::string ContinuedValues(std::string_view record);
// Bytes a value of these fields can hold in all.
constexpr int kPostalCodeBytes = 8, kFuriganaBytes = 40;
// The bytes a field's value can hold: its slot's width, and for the postal code and the
// reading also their continuation in the tail.
int SlotWidth(AddressField field);
// The field's name in words for the user (the labels of the address book window).
const char* FieldLabel(AddressField field);

AddressRecord EncodeRecord(const AddressFields& fields);
AddressFields DecodeRecord(const AddressRecord& record);
// The same on CP932 values: a value longer than its slot is cut there, never inside a
// double-byte character (the half that does not fit becomes a blank).
AddressRecord EncodeRawRecord(const AddressFields& cp932Fields);
void EncodeRawRecordInto(const AddressFields& cp932Fields, char* record);
// CP932 values as views, in the order of AddressField.
using RawFieldViews = std::array<std::string_view, kAddressFieldCount>;
void EncodeRawRecordInto(const RawFieldViews& cp932Values, char* record);
// Each slot's bytes with the blanks around them removed.
AddressFields DecodeRawRecord(std::string_view record);
// The same as views into the record, or into joined for a postal code or reading that goes
// on in the record's tail (joined must outlive the views).
using ContinuedValueStore = std::array<std::string, 2>;
RawFieldViews RawFieldsOf(std::string_view record, ContinuedValueStore& joined);

// A record is live unless its first byte is the deletion mark.
inline bool IsLive(std::string_view record)
{
    return record.empty() || static_cast<unsigned char>(record[0]) != kDeletedMark;
}
inline bool IsLive(const AddressRecord& record)
{
    return IsLive(std::string_view(record.data(), record.size()));
}
