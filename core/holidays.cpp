#include "core/holidays.h"

#include "core/text.h"

namespace {
int ToInt(long long value)
{
    if (value > 2147483647LL) return 2147483647;
    if (value < -2147483647LL) return -2147483647;
    return static_cast<int>(value);
}
}  // namespace

bool HolidayTable::IsHoliday(int month, int day) const
{
    for (int i = 1; i <= kRows; ++i)
        if (rows[static_cast<size_t>(i)].month == month && rows[static_cast<size_t>(i)].day == day)
            return true;
    return false;
}

void ReadHolidayLines(HolidayTable& table, const std::vector<std::string>& lines)
{
    int n = 1;
    for (const std::string& line : lines) {
        if (n > HolidayTable::kRows) break;
        if (line.empty()) continue;
        HolidayTable::Row& row = table.rows[static_cast<size_t>(n)];
        const int slash = FindChars(line, "/");
        if (slash > 0) row.month = ToInt(ReadNumber(LeftChars(line, slash - 1)));
        row.day = ToInt(ReadNumber(MidChars(line, slash + 1)));
        ++n;
    }
}
