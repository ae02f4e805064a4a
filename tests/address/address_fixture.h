#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "address/address_file.h"
#include "address/address_record.h"
#include "core/cp932.h"

// A small address file for tests: each entry is a name (UTF-8); a name starting with "-"
// is stored as a deleted record.
inline AddressFields NamedFields(const std::string& name, const std::string& phone = "")
{
    AddressFields fields;
    fields[AddressField::Name] = name;
    fields[AddressField::Phone1] = phone;
    return fields;
}

inline AddressFields PostalFields(const std::string& name, const std::string& code,
                                  const std::string& address)
{
    AddressFields fields = NamedFields(name);
    fields[AddressField::PostalCode] = code;
    fields[AddressField::Address] = address;
    return fields;
}

inline std::string RecordBytes(const AddressFields& fields, bool deleted = false)
{
    AddressRecord record = EncodeRecord(fields);
    if (deleted) record[0] = static_cast<char>(kDeletedMark);
    return std::string(record.data(), record.size());
}

inline std::string FixtureBytes(const std::vector<std::string>& names)
{
    std::string bytes;
    for (const std::string& name : names) {
        const bool deleted = !name.empty() && name[0] == '-';
        bytes += RecordBytes(NamedFields(deleted ? name.substr(1) : name), deleted);
    }
    return bytes;
}

inline std::string NameOf(const AddressFile& file, int n)
{
    const auto record = file.ReadRecord(n);
    return record ? DecodeRecord(*record)[AddressField::Name] : "<none>";
}

// Readable test failures.
inline void PrintTo(const AddressFields& fields, std::ostream* out)
{
    for (const std::string& value : fields.values) *out << '[' << value << ']';
}
