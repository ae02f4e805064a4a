#include "schedule/schedule_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

#include "core/cp932.h"
#include "core/line_file.h"
#include "schedule/schedule_line.h"
#include "schedule/schedule_target.h"

namespace {

ScheduleList& ListOf(ScheduleContent& content, ScheduleSection section)
{
    switch (section) {
        case ScheduleSection::Appointments:
            return content.appointments;
        case ScheduleSection::Xdays:
            return content.xdays;
        default:
            return content.anniversaries;
    }
}

// The markers as the file holds them.
struct EncodedMarkers {
    std::string appointment = EncodeCp932(kAppointmentMarker);
    std::string xday = EncodeCp932(kXdayMarker);
    std::string anniversary = EncodeCp932(kAnniversaryMarker);
};
const EncodedMarkers& Markers()
{
    static const EncodedMarkers markers;
    return markers;
}

// Calls add(section, line) for every record of bytes, starting in the given section;
// returns the section at the end and tells whether the first anniversary marker followed
// the X-days.
template <typename Add>
ScheduleSection ForEachRecord(std::string_view bytes, ScheduleSection section, bool& anniversariesAfterXdays,
                              Add&& add)
{
    const EncodedMarkers& markers = Markers();
    bool anniversarySeen = false;
    const auto record = [&](std::string_view line) {
        if (line == markers.appointment) {
            section = ScheduleSection::Appointments;
        } else if (line == markers.xday) {
            section = ScheduleSection::Xdays;
        } else if (line == markers.anniversary) {
            if (!anniversarySeen) anniversariesAfterXdays = section == ScheduleSection::Xdays;
            anniversarySeen = true;
            section = ScheduleSection::Anniversaries;
        } else {
            add(section, line);
        }
    };
    ForEachNonEmptyLine(bytes, record);
    return section;
}

// About twice the lines of bytes at most, from the line ends of its first 64 KiB.
size_t LinesToExpect(std::string_view bytes)
{
    const std::string_view sample = bytes.substr(0, 64 << 10);
    if (sample.size() == bytes.size()) return LineEndBytesIn(bytes) + 1;
    const double perByte =
        static_cast<double>(LineEndBytesIn(sample) + 1) / static_cast<double>(sample.size());
    return static_cast<size_t>(2 * perByte * static_cast<double>(bytes.size())) + 1024;
}

// Sorts the lines of file into the content's lists, which view them, starting in the given
// section; returns the section at the end. Every list is given room for the lines the file
// is expected to have, at once: what a list does not fill is never touched, so it takes no
// memory (a list that needs more grows).
ScheduleSection ParseInto(const std::shared_ptr<const FileBytes>& file, ScheduleSection section,
                          ScheduleContent& content)
{
    const size_t most = LinesToExpect(file->View());
    for (const ScheduleSection in :
         {ScheduleSection::Appointments, ScheduleSection::Xdays, ScheduleSection::Anniversaries}) {
        ScheduleList& list = ListOf(content, in);
        list.Reserve(list.size() + most);
    }
    return ForEachRecord(
        file->View(), section, content.anniversariesAfterXdays,
        [&](ScheduleSection in, std::string_view line) { ListOf(content, in).AddFromFile(line, file); });
}

ScheduleContent ParseFile(const std::shared_ptr<const FileBytes>& file)
{
    ScheduleContent content;
    if (file) content.source.endSection = ParseInto(file, ScheduleSection::Appointments, content);
    content.source.bytes = file;
    return content;
}

// By text, and records that read alike (the two codes of one character) by their bytes, so
// that a record is never taken for another one that only reads like it.
bool TextThenBytesLess(std::string_view a, std::string_view b)
{
    const int order = CompareCp932AsText(a, b);
    return order != 0 ? order < 0 : a < b;
}

std::vector<std::string_view> SortedFileBytes(const ScheduleList& list)
{
    std::vector<std::string_view> bytes;
    bytes.reserve(list.size());
    for (size_t row = 0; row < list.size(); ++row) bytes.push_back(list.FileBytes(row));
    std::sort(bytes.begin(), bytes.end(), TextThenBytesLess);
    return bytes;
}

// The records of current beyond as many copies as loaded held of each.
std::vector<std::string_view> AddedRecords(const ScheduleList& loaded, const ScheduleList& current)
{
    const std::vector<std::string_view> before = SortedFileBytes(loaded);
    const std::vector<std::string_view> now = SortedFileBytes(current);
    std::vector<std::string_view> added;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(added),
                        TextThenBytesLess);
    return added;
}

void AddSorted(const ScheduleList& loaded, const ScheduleList& current, ScheduleList& edited)
{
    for (std::string_view record : AddedRecords(loaded, current)) edited.InsertSortedCp932(record);
}

// Adds every record of added to edited, the anniversaries in file order.
void AddAll(const ScheduleContent& added, ScheduleContent& edited)
{
    for (size_t row = 0; row < added.appointments.size(); ++row)
        edited.appointments.InsertSortedCp932(added.appointments.FileBytes(row));
    for (size_t row = 0; row < added.xdays.size(); ++row)
        edited.xdays.InsertSortedCp932(added.xdays.FileBytes(row));
    for (size_t row = 0; row < added.anniversaries.size(); ++row)
        edited.anniversaries.AddCp932(added.anniversaries.FileBytes(row));
}

// Adds to edited every record that the file holds now (current) but did not hold when it
// was loaded.
void MergeAddedRecords(const ScheduleContent& loaded, const ScheduleContent& current, ScheduleContent& edited)
{
    AddSorted(loaded.appointments, current.appointments, edited.appointments);
    AddSorted(loaded.xdays, current.xdays, edited.xdays);
    for (std::string_view record : AddedRecords(loaded.anniversaries, current.anniversaries))
        edited.anniversaries.AddCp932(record);
}

bool EndsInsideALine(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file || file.tellg() <= 0) return false;
    file.seekg(-1, std::ios::end);
    const int last = file.get();
    return last != '\n' && last != '\r';
}

}  // namespace

ScheduleContent LoadSchedule(const std::string& path)
{
    auto bytes = ReadWholeFile(path);
    if (!bytes) return {};
    return ParseFile(bytes);
}

void SortScheduleLists(ScheduleContent& content)
{
    content.appointments.Sort();
    content.xdays.Sort();
}

FileResult AppendOnNewLine(const std::string& path, const std::vector<std::string>& lines)
{
    // A file whose last line has no line end would glue the first new line to it.
    const std::string bytes = EncodeLines(lines);
    return AppendBytes(path, EndsInsideALine(path) ? "\r\n" + bytes : bytes);
}

FileResult AppendAppointment(const std::string& path, const std::string& record,
                             const std::vector<std::string>& otherFiles)
{
    if (std::string problem = ScheduleFileProblem(path, otherFiles); !problem.empty())
        return FileResult{false, problem};
    return AppendOnNewLine(path, {kAppointmentMarker, record});
}

namespace {

// Calls records(list) for every list a rewrite writes and marker(text) for every marker, in
// order.
template <typename Records, typename Marker>
void ForEachFileLine(const ScheduleContent& content, Records&& records, Marker&& marker)
{
    auto anniversaries = [&] {
        if (content.anniversaries.empty()) return;
        marker(kAnniversaryMarker);
        records(content.anniversaries);
    };
    marker(kAppointmentMarker);
    records(content.appointments);
    if (!content.anniversariesAfterXdays) anniversaries();
    marker(kXdayMarker);
    records(content.xdays);
    if (content.anniversariesAfterXdays) anniversaries();
}

FileResult WriteSchedule(const std::string& path, const ScheduleContent& content)
{
    // The file is written in pieces of about a megabyte, so a rewrite holds the records and
    // not a second copy of the whole file.
    constexpr size_t kPiece = 1 << 20;
    return WriteFileAtomic(path, [&](const std::function<bool(std::string_view)>& write) {
        std::string bytes;
        bytes.reserve(kPiece + 4096);
        bool ok = true;
        const auto flushFull = [&] {
            if (bytes.size() < kPiece) return;
            ok = ok && write(bytes);
            bytes.clear();
        };
        ForEachFileLine(
            content,
            [&](const ScheduleList& list) {
                for (size_t row = 0; row < list.size();) {
                    row = list.AppendLinesCp932(row, bytes, kPiece);
                    flushFull();
                }
            },
            [&](const char* marker) {
                AppendCp932(marker, bytes);
                bytes += "\r\n";
                flushFull();
            });
        return ok && write(bytes);
    });
}

bool EndsALine(std::string_view bytes)
{
    return bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r';
}

// What the file holds now that it did not hold at the load: nothing (bytes is null), lines
// appended to it (the new part), or other changes (the whole file as it is now).
struct FileChange {
    std::shared_ptr<const FileBytes> bytes;
    bool onlyAppended = false;
    bool unreadable = false;  // the file is there but reading it failed
};

// Reads the file at path against before, block by block, so that a file that is as it was
// (or only grew) costs no copy of what was loaded. False when it cannot be opened or read, or
// does not start with before; otherwise rest holds what follows before.
bool StartsWithLoaded(const std::string& path, std::string_view before, std::string& rest)
{
    long long size = 0;
    const int fd = OpenPlainFile(path, size);
    if (fd < 0) return false;
    constexpr size_t kBlock = 1 << 20;
    std::string block(kBlock, '\0');
    size_t compared = 0;
    bool same = true;
    for (;;) {
        const ssize_t n = ::read(fd, block.data(), kBlock);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            same = same && n == 0 && compared == before.size();
            break;
        }
        std::string_view got(block.data(), static_cast<size_t>(n));
        const size_t mine = std::min(got.size(), before.size() - compared);
        if (got.substr(0, mine) != before.substr(compared, mine)) {
            same = false;
            break;
        }
        compared += mine;
        rest.append(got.substr(mine));
    }
    ::close(fd);
    return same;
}

FileChange ChangeSinceLoad(const std::string& path, std::string_view before)
{
    std::string rest;
    if (StartsWithLoaded(path, before, rest)) {
        if (rest.empty()) return {};
        if (EndsALine(before)) {
            std::string_view tail = rest;
            if (!before.empty() && before.back() == '\r' && tail[0] == '\n') tail.remove_prefix(1);
            return {std::make_shared<const FileBytes>(tail), true};
        }
    }
    // The file changed otherwise (or cannot be read): it is read whole.
    auto bytes = ReadWholeFile(path);
    struct stat there {};
    if (!bytes && ::stat(path.c_str(), &there) == 0) return {nullptr, false, true};
    if (!bytes) bytes = std::make_shared<const FileBytes>();
    if (bytes->View() == before) return {};
    return {std::move(bytes), false};
}

}  // namespace

std::vector<std::string> ScheduleFileLines(const ScheduleContent& content)
{
    std::vector<std::string> lines;
    ForEachFileLine(
        content,
        [&](const ScheduleList& list) {
            for (size_t row = 0; row < list.size(); ++row) {
                std::string text = list.Text(row);
                if (!text.empty()) lines.push_back(std::move(text));
            }
        },
        [&](const char* marker) { lines.emplace_back(marker); });
    return lines;
}

FileResult SaveSchedule(const std::string& path, const LoadedBytes& loaded, const ScheduleContent& edited,
                        const std::vector<std::string>& otherFiles)
{
    if (std::string problem = ScheduleFileProblem(path, otherFiles); !problem.empty())
        return FileResult{false, problem};
    // Writing over a file that cannot be read would lose every line it holds; records that
    // turned into zeros are no longer the ones loaded.
    const FileResult unreadable{false, path + ": 読み込めないので、書き戻しません"};
    if (loaded.bytes && loaded.bytes->Lost()) return unreadable;
    const FileChange change = ChangeSinceLoad(path, loaded.bytes ? loaded.bytes->View() : "");
    if (change.unreadable) return unreadable;
    if (!change.bytes) return WriteSchedule(path, edited);
    ScheduleContent merged = edited;
    if (change.onlyAppended) {
        // The usual case: the entry window appended lines; only they need reading.
        ScheduleContent added;
        ParseInto(change.bytes, loaded.endSection, added);
        AddAll(added, merged);
    } else {
        MergeAddedRecords(ParseFile(loaded.bytes), ParseFile(change.bytes), merged);
    }
    return WriteSchedule(path, merged);
}
