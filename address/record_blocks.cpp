#include "address/record_blocks.h"

#include <algorithm>

bool RecordBlocks::Next()
{
    // A mapped block the file was cut short under fails as a read that fails does.
    if (failed_ || window_.Cut()) return Fail();
    if (next_ >= end_) {
        count_ = 0;
        return false;
    }
    if (!mapped_ || !PointIntoWindow()) {
        mapped_ = false;
        if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBlockRecords * kRecordSize);
        data_ = buffer_.get();
        count_ = file_.ReadRecordsInto(next_, Wanted(), buffer_.get());
    }
    // A record cut short at the end of the file exists (its first byte is in the file) but
    // cannot be read: the scan fails there, as stepping onto it does.
    if (count_ < 0 || (count_ == 0 && file_.Exists(next_))) return Fail();
    first_ = next_;
    next_ += count_;
    return count_ > 0;
}

bool RecordBlocks::Genuine(int i) const
{
    return !mapped_ || (!window_.Cut() && file_.Length() >= (first_ + i) * kRecordSize);
}

bool RecordBlocks::Fail()
{
    failed_ = true;
    count_ = 0;
    return false;
}

// Each window is mapped from a window boundary to one block past the next boundary, so that
// a block starting before that boundary lies whole in it and the blocks are the ones a
// copying walk reads. False when the file cannot be mapped.
bool RecordBlocks::PointIntoWindow()
{
    count_ = Served();
    if (count_ > 0) return true;
    const long long at = (next_ - 1) * kRecordSize;
    const auto toBoundary =
        static_cast<int>((FileWindow::kAlignment - at % FileWindow::kAlignment) / kRecordSize);
    if (!file_.MapRecords(next_, toBoundary + kBlockRecords, window_)) return false;
    count_ = Served();
    return true;
}

// How many records of the next block the mapped window holds (0 when it does not hold it).
int RecordBlocks::Served()
{
    const long long into = (next_ - 1) * kRecordSize - window_.Offset();
    const auto size = static_cast<long long>(window_.Bytes().size());
    if (into < 0 || into >= FileWindow::kAlignment || into >= size) return 0;
    data_ = window_.Bytes().data() + into;
    return static_cast<int>(std::min<long long>(Wanted(), (size - into) / kRecordSize));
}

int RecordBlocks::Wanted() const
{
    return static_cast<int>(std::min<std::int64_t>(kBlockRecords, end_ - next_));
}

std::vector<std::int64_t> RecordPartStarts(std::int64_t first, std::int64_t records, int parts)
{
    constexpr std::int64_t kWindowRecords = FileWindow::kAlignment / kRecordSize;
    constexpr std::int64_t kPartRecords = 4 * kWindowRecords;
    parts = static_cast<int>(std::clamp<std::int64_t>(records / kPartRecords, 1, std::max(parts, 1)));
    std::vector<std::int64_t> starts = {first};
    for (int part = 1; part < parts; ++part) {
        const std::int64_t at = first + records / parts * part;
        starts.push_back(at - (at - 1) % kWindowRecords);
    }
    starts.push_back(RecordBlocks::kToTheEnd);
    return starts;
}
