/*
 * A reading thread packs converted records into batches, and Next hands them out one by one on the
 * caller's side. Full batches travel through ready_ and used ones return through spare_, so their
 * buffers are filled again. mutex_ guards both queues and quit_, while current_ and next_ belong
 * to the caller alone.
 */
#include "address/csv_read_ahead.h"

#include "core/cp932.h"

CsvRecordReadAhead::CsvRecordReadAhead(const std::string& path, CsvEncoding encoding)
    : reader_(path), encoding_(encoding)
{
    // Without a thread Next reports End at once, so only IsOpen tells an unopened file from an
    // empty one.
    if (reader_.IsOpen()) thread_ = std::thread([this] { ReadBatches(); });
}

CsvRecordReadAhead::~CsvRecordReadAhead()
{
    // quit_ is looked at only between batches, so the join may wait for the batch being filled.
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

LineRead CsvRecordReadAhead::Next(std::string_view& record)
{
    if (!thread_.joinable()) return LineRead::End;
    while (next_ == current_.ends.size()) {
        // Checked before waiting: after End or Error the thread adds no more batches, and the wait
        // would not finish. Further calls return the same result.
        if (current_.after != LineRead::Line) return current_.after;
        std::unique_lock lock(mutex_);
        spare_.push_back(std::move(current_));
        changed_.notify_all();
        changed_.wait(lock, [this] { return !ready_.empty(); });
        current_ = std::move(ready_.front());
        ready_.pop_front();
        next_ = 0;
    }
    // With ends {5, 12}, the second record is the seven bytes from 5.
    const size_t start = next_ == 0 ? 0 : current_.ends[next_ - 1];
    record = std::string_view(current_.bytes).substr(start, current_.ends[next_] - start);
    ++next_;
    return LineRead::Line;
}

void CsvRecordReadAhead::ReadBatches()
{
    for (bool first = true;;) {
        Batch batch;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return quit_ || ready_.size() < kAhead; });
            if (quit_) return;
            if (!spare_.empty()) {
                batch = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        batch.bytes.clear();
        batch.ends.clear();
        std::string_view record;
        LineRead read = LineRead::Line;
        // The size is tested first, so no record is read and then dropped; a batch may exceed the
        // limit by its last record.
        while (batch.bytes.size() < kBatchBytes && (read = reader_.Next(record)) == LineRead::Line) {
            if (first) record = WithoutUtf8Bom(record);
            first = false;
            if (encoding_ == CsvEncoding::Cp932)
                batch.bytes.append(record);
            else
                AppendCp932(record, batch.bytes);
            batch.ends.push_back(batch.bytes.size());
        }
        batch.after = read;
        {
            const std::lock_guard lock(mutex_);
            ready_.push_back(std::move(batch));
        }
        changed_.notify_all();
        if (read != LineRead::Line) return;
    }
}
