#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "address/address_record.h"
#include "address/csv_encoding.h"
#include "address/csv_layout.h"

// Turns the records of a CSV file into the CP932 values of new records, as the import reads
// them: converted from UTF-8, the first without its byte order mark, the header row of a
// layout skipped.
class RecordMapper {
public:
    // fileStart: the records begin at the file's start, where a header row and a byte order
    // mark may be.
    RecordMapper(CsvEncoding encoding, const CsvLayout* layout, bool fileStart = true)
        : encoding_(encoding), layout_(layout), first_(fileStart), markPending_(fileStart)
    {
    }

    // False for a record that gives no new record (the header row).
    bool ToFields(std::string_view record, AddressFields& fields);
    // The same as views, into the record or the mapper's own storage, valid until the next
    // call: the import's own fifteen columns go into their slots without a copy.
    bool ToValues(std::string_view record, RawFieldViews& values);

private:
    // The record in CP932, without the byte order mark in front of the first.
    std::string_view ToCp932(std::string_view record);
    // A date too long for the field (1960/04/01) becomes its eight digits; what fits stays as
    // typed, so that an export read back is the same.
    static std::optional<std::string> DigitsOfLongBirthday(std::string_view birthday);

    CsvEncoding encoding_;
    const CsvLayout* layout_;
    std::string converted_, unescaped_, birthday_;
    AddressFields fields_;
    bool first_ = true;        // the first record is still to come (a header row)
    bool markPending_ = true;  // a byte order mark in front of it is still to be removed
};
