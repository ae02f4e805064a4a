#include "schedule/calendar_marks.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/cp932.h"

namespace {

using Dates = std::set<std::string>;

// A list whose records are views of a CP932 file, as the review window loads them.
ScheduleList FileList(const std::vector<std::string>& lines)
{
    std::string bytes;
    std::vector<std::pair<size_t, size_t>> spans;
    for (const std::string& line : lines) {
        const std::string encoded = EncodeCp932(line);
        spans.emplace_back(bytes.size(), encoded.size());
        bytes += encoded;
    }
    const auto file = std::make_shared<const FileBytes>(bytes);
    ScheduleList list;
    for (const auto& [at, size] : spans) list.AddFromFile(file->View().substr(at, size), file);
    return list;
}

Dates Marked(const CalendarModel& calendar, bool CalendarCell::*mark)
{
    Dates dates;
    for (const CalendarCell& cell : calendar.cells)
        if (cell.*mark) dates.insert(cell.date);
    return dates;
}

TEST(CalendarMarksTest, TodayAppointmentsAndXdaysAreMarkedInTheShownMonths)
{
    CalendarModel calendar;
    ShowCalendar(calendar, 2026, 12, {});  // November 2026 to January 2027
    const ScheduleList appointments({
        " no date",
        "2026/10/30~2026/11/02 trip that began before the shown months",
        "2026/11/05 ",
        "2026/12/25 party",
        "2026/12/31~2026/12/30 last date before the first",
        "2026/12/xx not a date",
        "2027/01/31~2027/02/03 runs past the shown months",
        "2027/02/01 after them",
        "2025/12/25 a year before",
    });
    const ScheduleList xdays =
        FileList({"2026/11/15~2026/11/16 ＸＸ締切", "2026/12/24 年賀状", "2026/12/24 重なり"});
    MarkCalendar(calendar, "2026/12/20", appointments, xdays);

    EXPECT_EQ(Marked(calendar, &CalendarCell::today), (Dates{"2026/12/20"}));
    EXPECT_EQ(Marked(calendar, &CalendarCell::appointment),
              (Dates{"2026/11/01", "2026/11/02", "2026/11/05", "2026/12/25", "2026/12/31", "2027/01/31"}));
    EXPECT_EQ(Marked(calendar, &CalendarCell::xday), (Dates{"2026/11/15", "2026/11/16", "2026/12/24"}));
}

TEST(CalendarMarksTest, MarksFollowTheChosenMonths)
{
    CalendarModel calendar;
    const ScheduleList appointments({"2026/12/25 party"});
    ShowCalendar(calendar, 2027, 3, {});
    MarkCalendar(calendar, "2026/12/20", appointments, {});
    EXPECT_TRUE(Marked(calendar, &CalendarCell::today).empty());
    EXPECT_TRUE(Marked(calendar, &CalendarCell::appointment).empty());
}

}  // namespace
