#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/file_bytes.h"
#include "core/file_result.h"
#include "schedule/schedule_list.h"

enum class ScheduleSection { Appointments, Xdays, Anniversaries };

// The file's bytes as a load saw them, so that a save can tell what was added since.
struct LoadedBytes {
    std::shared_ptr<const FileBytes> bytes;                      // null when the file could not be read
    ScheduleSection endSection = ScheduleSection::Appointments;  // the section its last line was in
};

// The schedule file as the review window holds it: the appointment and X-day records, and
// the anniversary records, which no window shows but every rewrite keeps.
struct ScheduleContent {
    ScheduleList appointments;
    ScheduleList xdays;
    ScheduleList anniversaries;
    // The day query reads anniversary lines as part of the section above their marker, so a
    // rewrite puts them back behind the same section.
    bool anniversariesAfterXdays = false;
    LoadedBytes source;
};

// Reads the whole file (no line limit, so a rewrite has everything). Empty lines are
// skipped; records above the first marker are appointments. A file that cannot be opened
// gives empty lists. The lists are in file order and view the bytes the load read.
ScheduleContent LoadSchedule(const std::string& path);

// Sorts the appointment and X-day lists by their text, which is the order of first dates.
void SortScheduleLists(ScheduleContent& content);

// Appends lines in one write, beginning with a line end when the file's last line has none.
FileResult AppendOnNewLine(const std::string& path, const std::vector<std::string>& lines);

// The two lines the entry window appends for one appointment: its marker and the record.
// otherFiles: the files the character names for other uses (FilesInOtherUse), which are
// refused as the schedule file.
FileResult AppendAppointment(const std::string& path, const std::string& record,
                             const std::vector<std::string>& otherFiles = {});

// The lines of a rewrite: the appointment marker and records, the X-day marker and records,
// and the anniversary block behind the section it followed. Empty records are left out.
std::vector<std::string> ScheduleFileLines(const ScheduleContent& content);

// Rewrites the file from the edited lists, together with every record added to the file
// since it was loaded (as many times as it was added), so lines appended meanwhile survive
// the rewrite. Records read from the file are written back byte for byte. On failure the
// old file stays as it was. otherFiles as for AppendAppointment.
FileResult SaveSchedule(const std::string& path, const LoadedBytes& loaded, const ScheduleContent& edited,
                        const std::vector<std::string>& otherFiles = {});
