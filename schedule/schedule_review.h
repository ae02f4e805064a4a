#pragma once

#include <string>
#include <vector>

#include "core/file_result.h"
#include "schedule/schedule_file.h"
#include "schedule/schedule_line.h"

// What the schedule review window edits, without widgets: the appointments and X-days of the
// schedule file as two sorted lists. The window shows the lists and calls these to change
// them; the file is written only by Save.
class ScheduleReview {
public:
    enum class List { Appointments, Xdays };

    // Reads the file; the lists come sorted.
    void Load(const std::string& path);
    // The file the lists came from: saving goes back there even when "変身" has named another
    // character's schedule file meanwhile.
    const std::string& Path() const { return path_; }
    const ScheduleList& Lines(List list) const;
    const ScheduleContent& Content() const { return content_; }
    // The texts typed in the window since the load: the only ones that can hold characters
    // CP932 cannot store, since every other record is written back as the file held it.
    std::vector<std::string> TypedTexts() const;

    // Puts a line at its sorted place and returns its row.
    size_t Insert(List list, const std::string& line);
    // Removes a row; a row that is not there is left alone.
    void Remove(List list, int row);
    // Moves one X-day to the archive; it stays in the list when the archive cannot be written.
    FileResult ArchiveXday(int row);
    // Moves the lines of a list that ended before today to the archive.
    FileResult ArchivePast(List list, const std::string& today);
    // Writes the lists back, keeping lines that were appended to the file meanwhile;
    // otherFiles as for SaveSchedule.
    FileResult Save(const std::string& path, const std::vector<std::string>& otherFiles = {}) const;

    // The edit boxes as they were last filled: from a chosen line, or emptied. Boxes that
    // differ from them hold typed text that is asked about before it is replaced.
    void BoxesLoaded(const ScheduleLineParts& parts) { loadedBoxes_ = parts; }
    bool BoxesChanged(const ScheduleLineParts& shown) const { return !(shown == loadedBoxes_); }

private:
    ScheduleList& LinesOf(List list);

    std::string path_;
    // The lists being edited; they keep the file as it was read, to find lines appended meanwhile.
    ScheduleContent content_;
    ScheduleLineParts loadedBoxes_;
};
