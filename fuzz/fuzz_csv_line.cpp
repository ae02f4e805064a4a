// ParseCsvLine on arbitrary bytes, and back: the line BuildCsvLine makes of the parsed values
// parses to the same values (blanks at their ends dropped, as the record slots drop them)
// in both CSV styles.
#include "address/csv_line.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const AddressFields parsed = ParseCsvLine(AsBytes(data, size));
    AddressFields trimmed = parsed;
    for (std::string& value : trimmed.values) value.erase(value.find_last_not_of(' ') + 1);
    for (const int mode : {kCsvQuoted, kCsvBare}) {
        const std::string line = BuildCsvLine(parsed, mode);
        FuzzCheck(ParseCsvLine(line) == trimmed, "a built line parses back to its values");
    }
    return 0;
}
