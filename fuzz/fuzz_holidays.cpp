// The reader of "TOMOKA.HDY". The input runs as a file; then it is read as choices that make
// a file of "month/day" lines (with blanks and leading zeros), lines of other text and empty
// lines, and each of the first thirty lines that are not empty must fill the next row with
// its month and day; lines after them, and rows never filled, leave the rows as they were.
#include <string>
#include <vector>

#include "core/holidays.h"
#include "fuzz/fuzz_support.h"

namespace {

bool Same(const HolidayTable::Row& row, int month, int day)
{
    return row.month == month && row.day == day;
}

// A number as a person may write it: perhaps after blanks or with leading zeros.
std::string Written(FuzzChoices& choices, int value)
{
    std::string text(choices.Below(3), ' ');
    text += std::string(choices.Below(3), '0') + std::to_string(value);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        HolidayTable table;
        const std::vector<std::string> lines = DecodedLines(AsBytes(data, size));
        ReadHolidayLines(table, lines);
        size_t filled = 0;
        for (const std::string& line : lines) filled += !line.empty();
        for (size_t r = std::min<size_t>(filled, HolidayTable::kRows) + 1; r < table.rows.size(); ++r)
            FuzzCheck(Same(table.rows[r], 0, 0), "rows without a line stay empty");
        FuzzCheck(Same(table.rows[0], 0, 0), "row 0 is never filled");
    }

    FuzzChoices choices(AsBytes(data, size));
    std::vector<std::string> lines;
    std::vector<HolidayTable::Row> expected;  // the row each line that is not empty fills
    while (!choices.Empty()) {
        switch (choices.Below(4)) {
            case 0:
                lines.emplace_back();
                break;
            case 1: {
                // Other text: no slash, no number at its start; its month stays 0 in a new table.
                lines.push_back("x" + choices.Text(6, {"/"}));
                expected.push_back({0, 0});
                break;
            }
            default: {
                const int month = static_cast<int>(choices.Below(13));
                const int day = static_cast<int>(choices.Below(32));
                lines.push_back(Written(choices, month) + "/" + Written(choices, day) +
                                (choices.Below(2) ? "" : " " + choices.Text(4)));
                expected.push_back({month, day});
                break;
            }
        }
    }
    HolidayTable table;
    ReadHolidayLines(table, lines);
    for (size_t r = 1; r < table.rows.size(); ++r) {
        if (r <= expected.size())
            FuzzCheck(Same(table.rows[r], expected[r - 1].month, expected[r - 1].day),
                      "each of the first thirty lines fills its row");
        else
            FuzzCheck(Same(table.rows[r], 0, 0), "rows without a line stay empty");
    }
    return 0;
}
