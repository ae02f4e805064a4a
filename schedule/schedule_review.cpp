#include "schedule/schedule_review.h"

#include "schedule/archive.h"

void ScheduleReview::Load(const std::string& path)
{
    path_ = path;
    content_ = LoadSchedule(path);
    SortScheduleLists(content_);
}

const ScheduleList& ScheduleReview::Lines(List list) const
{
    return list == List::Appointments ? content_.appointments : content_.xdays;
}

ScheduleList& ScheduleReview::LinesOf(List list)
{
    return list == List::Appointments ? content_.appointments : content_.xdays;
}

std::vector<std::string> ScheduleReview::TypedTexts() const
{
    std::vector<std::string> texts = content_.appointments.TypedTexts();
    for (std::string& text : content_.xdays.TypedTexts()) texts.push_back(std::move(text));
    return texts;
}

size_t ScheduleReview::Insert(List list, const std::string& line)
{
    return LinesOf(list).InsertSorted(line);
}

void ScheduleReview::Remove(List list, int row)
{
    if (row >= 0) LinesOf(list).Remove(static_cast<size_t>(row));
}

FileResult ScheduleReview::ArchiveXday(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= content_.xdays.size()) return {};
    FileResult archived = ArchiveLine(content_.xdays.Text(static_cast<size_t>(row)));
    if (archived) Remove(List::Xdays, row);
    return archived;
}

FileResult ScheduleReview::ArchivePast(List list, const std::string& today)
{
    return ::ArchivePast(LinesOf(list), today);
}

FileResult ScheduleReview::Save(const std::string& path, const std::vector<std::string>& otherFiles) const
{
    return SaveSchedule(path, content_.source, content_, otherFiles);
}
