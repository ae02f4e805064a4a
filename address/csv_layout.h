#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "address/address_record.h"
#include "core/file_result.h"

// How the columns of a CSV file that is not the address book's own (a spreadsheet's) go
// into the fields of the records.
constexpr int kUnusedColumn = -1;
struct CsvLayout {
    std::vector<int> fieldOfColumn;  // an AddressField for each column, or kUnusedColumn
    bool header = false;             // the first record names the columns and is skipped
    bool operator==(const CsvLayout&) const = default;
};

// The first records of a file as the user is shown them (UTF-8).
struct CsvPreview {
    std::vector<std::vector<std::string>> rows;
    size_t columns = 0;  // of the widest row
};

// The field a column's header names (氏名, ふりがな, 〒, 携帯, ...), if any.
std::optional<AddressField> FieldOfHeader(std::string_view header);
// A first row that names the columns (short texts, most of them names of fields).
bool IsHeaderRow(const std::vector<std::string>& row);
// The address book's own files: at most fifteen columns (the first ones of the own order),
// no header row.
bool IsOwnCsvFormat(const CsvPreview& preview);
// A header row recognised by its names; columns in the address book's order otherwise.
CsvLayout GuessCsvLayout(const CsvPreview& preview);

// The values of one record (CP932) into the fields: several columns given to one field are
// joined by a blank, and a birthday written as a date becomes its eight digits.
void MapCsvValues(const std::vector<std::string>& values, const CsvLayout& layout, AddressFields& fields);

// The layout chosen last time, kept in the working directory for a file of the same shape
// (the same number of columns and the same header row).
inline constexpr char kCsvLayoutFileName[] = "TOMOKA.CSL";
std::optional<CsvLayout> LoadCsvLayout(const CsvPreview& preview,
                                       const std::string& path = kCsvLayoutFileName);
FileResult SaveCsvLayout(const CsvPreview& preview, const CsvLayout& layout,
                         const std::string& path = kCsvLayoutFileName);
