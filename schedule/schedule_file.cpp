#include "schedule/schedule_file.h"

#include <algorithm>
#include <unordered_map>

#include "core/cp932.h"
#include "schedule/schedule_line.h"

namespace {

enum class Section { Appointments, Xdays, Anniversaries };

// Puts into edited the lines of current beyond as many copies as loaded held of each.
void MergeList(const std::vector<std::string>& loaded, const std::vector<std::string>& current,
               std::vector<std::string>& edited, bool sorted)
{
    std::unordered_map<std::string, int> known;
    for (const std::string& line : loaded) ++known[line];
    for (const std::string& line : current) {
        auto found = known.find(line);
        if (found != known.end() && found->second > 0) {
            --found->second;
            continue;
        }
        if (sorted)
            InsertSorted(edited, line);
        else
            edited.push_back(line);
    }
}

void AppendRecords(std::vector<std::string>& lines, const std::vector<std::string>& records)
{
    for (const std::string& record : records)
        if (!record.empty()) lines.push_back(record);
}

}  // namespace

ScheduleContent LoadSchedule(const std::string& path)
{
    ScheduleContent content;
    LineReader reader(path);
    if (!reader.IsOpen()) return content;
    Section section = Section::Appointments;
    bool anniversarySeen = false;
    std::string raw;
    while (reader.Next(raw)) {
        if (raw.empty()) continue;
        std::string line = DecodeCp932(raw);
        if (line == kAppointmentMarker) {
            section = Section::Appointments;
        } else if (line == kXdayMarker) {
            section = Section::Xdays;
        } else if (line == kAnniversaryMarker) {
            if (!anniversarySeen) content.anniversariesAfterXdays = section == Section::Xdays;
            anniversarySeen = true;
            section = Section::Anniversaries;
        } else if (section == Section::Appointments) {
            content.appointments.push_back(std::move(line));
        } else if (section == Section::Xdays) {
            content.xdays.push_back(std::move(line));
        } else {
            content.anniversaries.push_back(std::move(line));
        }
    }
    return content;
}

void SortScheduleLists(ScheduleContent& content)
{
    std::sort(content.appointments.begin(), content.appointments.end());
    std::sort(content.xdays.begin(), content.xdays.end());
}

size_t InsertSorted(std::vector<std::string>& list, const std::string& line)
{
    const size_t index = static_cast<size_t>(std::upper_bound(list.begin(), list.end(), line) - list.begin());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), line);
    return index;
}

FileResult AppendAppointment(const std::string& path, const std::string& record)
{
    return AppendLines(path, {kAppointmentMarker, record});
}

std::vector<std::string> ScheduleFileLines(const ScheduleContent& content)
{
    std::vector<std::string> lines;
    lines.reserve(content.appointments.size() + content.xdays.size() + content.anniversaries.size() + 3);
    auto appendAnniversaries = [&] {
        if (content.anniversaries.empty()) return;
        lines.push_back(kAnniversaryMarker);
        AppendRecords(lines, content.anniversaries);
    };
    lines.push_back(kAppointmentMarker);
    AppendRecords(lines, content.appointments);
    if (!content.anniversariesAfterXdays) appendAnniversaries();
    lines.push_back(kXdayMarker);
    AppendRecords(lines, content.xdays);
    if (content.anniversariesAfterXdays) appendAnniversaries();
    return lines;
}

void MergeAddedLines(const ScheduleContent& loaded, const ScheduleContent& current, ScheduleContent& edited)
{
    MergeList(loaded.appointments, current.appointments, edited.appointments, true);
    MergeList(loaded.xdays, current.xdays, edited.xdays, true);
    MergeList(loaded.anniversaries, current.anniversaries, edited.anniversaries, false);
}

FileResult SaveSchedule(const std::string& path, const ScheduleContent& loaded, const ScheduleContent& edited)
{
    ScheduleContent merged = edited;
    MergeAddedLines(loaded, LoadSchedule(path), merged);
    return WriteLinesAtomic(path, ScheduleFileLines(merged));
}
