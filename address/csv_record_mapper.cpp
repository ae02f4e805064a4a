/*
 * Turns each record into CP932 and then into field values, either as owned fields or as views.
 * Both ways go through ToCp932, which also uses up the marks for the first record, so each record
 * must be passed exactly once and in order. Converted text, unescaped values and a rewritten
 * birthday live in members that the next call overwrites.
 */
#include "address/csv_record_mapper.h"

#include "address/birthday_forms.h"
#include "address/csv_line.h"
#include "core/cp932.h"

namespace {

// CP932 bytes as UTF-8 text; ASCII, the usual birthday, is both already.
std::string Cp932Text(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return DecodeCp932(bytes);
    return std::string(bytes);
}

}  // namespace

bool RecordMapper::ToFields(std::string_view record, AddressFields& fields)
{
    // Taken before ToCp932, which clears first_.
    const bool first = first_;
    record = ToCp932(record);
    if (!layout_) {
        ParseCsvLineInto(record, fields);
        std::string& birthday = fields[AddressField::Birthday];
        if (const auto digits = DigitsOfLongBirthday(birthday)) birthday = *digits;
        return true;
    }
    if (first && layout_->header) return false;
    MapCsvValues(SplitCsvRecord(record), *layout_, fields);
    return true;
}

bool RecordMapper::ToValues(std::string_view record, RawFieldViews& values)
{
    if (layout_) {
        // Goes through the member fields_, so the views outlast this call.
        if (!ToFields(record, fields_)) return false;
        for (int i = 0; i < kAddressFieldCount; ++i) values[i] = fields_.values[i];
        return true;
    }
    ParseCsvLineViews(ToCp932(record), values, unescaped_);
    std::string_view& birthday = values[static_cast<int>(AddressField::Birthday)];
    if (auto digits = DigitsOfLongBirthday(birthday)) {
        // Kept in a member because the view set next must not point at a local string.
        birthday_ = std::move(*digits);
        birthday = birthday_;
    }
    return true;
}

std::string_view RecordMapper::ToCp932(std::string_view record)
{
    // Removed before the conversion, while the mark is still in its UTF-8 bytes.
    if (markPending_) record = WithoutUtf8Bom(record);
    markPending_ = first_ = false;
    if (encoding_ == CsvEncoding::Cp932) return record;
    converted_.clear();
    AppendCp932(record, converted_);
    return converted_;
}

std::optional<std::string> RecordMapper::DigitsOfLongBirthday(std::string_view birthday)
{
    static const auto width = static_cast<size_t>(SlotWidth(AddressField::Birthday));
    // Measured in CP932 bytes; a value that exactly fills the slot is left as typed.
    if (birthday.size() <= width) return std::nullopt;
    return BirthdayDigits(Cp932Text(birthday));
}
