#include "address/csv_import.h"

#include "address/append_from_lines.h"
#include "address/csv_line.h"

BatchResult ImportCsv(AddressFile& file, const std::string& csvPath, const ProgressFunction& progress)
{
    const auto toFields = [](std::string_view line, AddressFields& fields) {
        ParseCsvLineInto(line, fields);
        return true;
    };
    return AppendFromLines(file, csvPath, toFields, progress);
}
