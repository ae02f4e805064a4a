// The holiday reader on the lines of "TOMOKA.HDY".
#include "core/holidays.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HolidayTable table;
    ReadHolidayLines(table, DecodedLines(AsBytes(data, size)));
    for (int r = 1; r <= HolidayTable::kRows; ++r) {
        const HolidayTable::Row& row = table.rows[static_cast<size_t>(r)];
        FuzzCheck(table.IsHoliday(row.month, row.day), "every row read is a holiday");
    }
    return 0;
}
