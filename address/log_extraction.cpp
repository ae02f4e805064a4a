/*
 * Turns a log into address records by handing AppendFromLines a parser that returns false, with
 * fields untouched, for a line without a name tag.
 */
#include "address/log_extraction.h"

#include "address/append_from_lines.h"
#include "address/log_tags.h"

BatchResult ExtractFromLog(AddressFile& file, const std::string& logPath, const ProgressFunction& progress)
{
    const auto toFields = [](std::string_view line, AddressFields& fields) {
        std::optional<AddressFields> found = ParseLogLine(line);
        if (!found) return false;
        fields = std::move(*found);
        return true;
    };
    return AppendFromLines(file, logPath, toFields, progress);
}
