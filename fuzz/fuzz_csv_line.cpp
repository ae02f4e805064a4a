// ParseCsvLine on arbitrary bytes, and back: the line BuildCsvLine makes of the parsed values
// parses to the same values (blanks at their ends dropped, as the record slots drop them)
// in both CSV styles. Where the values' lengths are told from the quotes and commas alone, they
// are those of the values taken out, and the line does not end inside quotes.
#include <array>
#include <cstdint>
#include <string>

#include "address/csv_line.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = AsBytes(data, size);
    const AddressFields parsed = ParseCsvLine(bytes);
    AddressFields trimmed = parsed;
    for (std::string& value : trimmed.values) value.erase(value.find_last_not_of(' ') + 1);
    for (const int mode : {kCsvQuoted, kCsvBare}) {
        const std::string line = BuildCsvLine(parsed, mode);
        FuzzCheck(ParseCsvLine(line) == trimmed, "a built line parses back to its values");
    }
    std::array<std::uint32_t, kAddressFieldCount> lengths;
    if (PlainValueLengths(bytes, lengths)) {
        FuzzCheck(!EndsInsideQuotes(bytes), "a line of plain quotes ends outside them");
        for (int i = 0; i < kAddressFieldCount; ++i)
            FuzzCheck(lengths[i] == parsed.values[i].size(), "the lengths are the values'");
    }
    return 0;
}
