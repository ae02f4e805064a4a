#include "schedule/calendar_marks.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

bool IsDateText(std::string_view text)
{
    if (text.size() != 10 || text[4] != '/' || text[7] != '/') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The shown days in the order of their dates, with their cells (years of four digits only,
// whose dates sort as texts).
struct ShownDays {
    std::vector<std::string_view> dates;
    std::vector<size_t> cells;

    explicit ShownDays(const CalendarModel& calendar)
    {
        for (size_t i = 0; i < calendar.cells.size(); ++i) {
            if (!IsDateText(calendar.cells[i].date)) continue;
            dates.push_back(calendar.cells[i].date);
            cells.push_back(i);
        }
    }
};

// For each shown day, whether a line of the list falls on it. The first 21 characters of a
// line are its dates; they are ASCII, which CP932 and UTF-8 write alike, so file records are
// read without decoding them.
std::vector<bool> DaysCovered(const ShownDays& shown, const ScheduleList& list)
{
    // Per shown day, the lines that begin there less those that ended the day before.
    std::vector<int> starts(shown.dates.size() + 1, 0);
    std::string typed;
    for (size_t row = 0; row < list.size(); ++row) {
        std::string_view line = list.FileBytes(row);
        if (line.empty()) {
            typed = list.Text(row);
            line = typed;
        }
        const std::string_view first = line.substr(0, 10);
        if (!IsDateText(first)) continue;
        std::string_view last = first;
        if (line.size() >= 21 && line[10] == '~' && IsDateText(line.substr(11, 10)))
            last = line.substr(11, 10);
        if (last < first) last = first;
        const auto begin = std::lower_bound(shown.dates.begin(), shown.dates.end(), first);
        const auto end = std::upper_bound(shown.dates.begin(), shown.dates.end(), last);
        if (begin >= end) continue;
        ++starts[static_cast<size_t>(begin - shown.dates.begin())];
        --starts[static_cast<size_t>(end - shown.dates.begin())];
    }
    std::vector<bool> covered(shown.dates.size());
    int open = 0;
    for (size_t day = 0; day < covered.size(); ++day) covered[day] = (open += starts[day]) > 0;
    return covered;
}

}  // namespace

void MarkCalendar(CalendarModel& calendar, const std::string& today, const ScheduleList& appointments,
                  const ScheduleList& xdays)
{
    const ShownDays shown(calendar);
    const std::vector<bool> appointmentDays = DaysCovered(shown, appointments);
    const std::vector<bool> xdayDays = DaysCovered(shown, xdays);
    for (size_t day = 0; day < shown.cells.size(); ++day) {
        CalendarCell& cell = calendar.cells[shown.cells[day]];
        cell.today = cell.date == today;
        cell.appointment = appointmentDays[day];
        cell.xday = xdayDays[day];
    }
}
