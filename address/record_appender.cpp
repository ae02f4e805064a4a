/*
 * Gathers records in filling_ and swaps it with writing_ once it holds 1024, so two buffers serve
 * the whole batch. While busy_ is set writing_ belongs to the writer thread, otherwise to the
 * caller. AwaitWriter takes over the results on the calling thread, so appended_, lastLine_ and
 * failed_ need no lock. A batch has to end with Flush, as the destructor does not write what is
 * left in filling_.
 */
#include "address/record_appender.h"

#include <cstring>

RecordAppender::~RecordAppender()
{
    if (!writer_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, so the writer cannot miss it between testing quit_ and going to
        // sleep.
        quit_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

char* RecordAppender::NextRecord(std::int64_t line)
{
    // The line is pushed first, so the third record goes to 2 * kRecordSize.
    filling_.lines.push_back(line);
    return filling_.bytes.get() + (filling_.lines.size() - 1) * kRecordSize;
}

bool RecordAppender::Add(const AddressFields& cp932Fields, std::int64_t line)
{
    if (failed_) return false;
    EncodeRawRecordInto(cp932Fields, NextRecord(line));
    return filling_.lines.size() < kBlockRecords || HandOver();
}

bool RecordAppender::Add(const RawFieldViews& cp932Values, std::int64_t line)
{
    if (failed_) return false;
    EncodeRawRecordInto(cp932Values, NextRecord(line));
    return filling_.lines.size() < kBlockRecords || HandOver();
}

bool RecordAppender::AddRecord(std::string_view record, std::int64_t line)
{
    if (failed_) return false;
    std::memcpy(NextRecord(line), record.data(), kRecordSize);
    return filling_.lines.size() < kBlockRecords || HandOver();
}

bool RecordAppender::AddRecords(std::string_view records, std::int64_t firstLine)
{
    // The handed-over block and then filling_ must reach the file first, or the records would land
    // out of order.
    AwaitWriter();
    if (!failed_ && !filling_.lines.empty()) {
        WriteBlock(filling_);
        Count(filling_);
        filling_.lines.clear();
    }
    if (failed_) return false;
    const std::int64_t written = file_.AppendRecords(records, false);
    appended_ += written;
    if (written > 0) lastLine_ = firstLine + written - 1;
    failed_ = written != static_cast<std::int64_t>(records.size() / kRecordSize);
    return !failed_;
}

bool RecordAppender::Flush()
{
    AwaitWriter();
    if (!failed_ && !filling_.lines.empty()) {
        WriteBlock(filling_);
        Count(filling_);
    }
    // After a failure part way, what the file did take is still synced, though the answer stays
    // false.
    if (failed_ && appended_ == 0) return false;
    if (appended_ > 0 && !file_.Sync()) {
        // Nothing of the batch is known to be on the disk: it is taken back whole.
        (void)file_.CutToRecords(startRecords_);
        appended_ = 0;
        lastLine_ = 0;
        failed_ = true;
    }
    return !failed_;
}

bool RecordAppender::HandOver()
{
    AwaitWriter();
    if (failed_) return false;
    if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    std::swap(filling_, writing_);
    filling_.lines.clear();
    {
        const std::lock_guard lock(mutex_);
        busy_ = true;
    }
    changed_.notify_all();
    return true;
}

void RecordAppender::AwaitWriter()
{
    if (!writer_.joinable()) return;
    {
        std::unique_lock lock(mutex_);
        if (!busy_ && writing_.lines.empty()) return;
        changed_.wait(lock, [this] { return !busy_; });
    }
    // Lines left here mean a block written but not yet counted; clearing them keeps it from being
    // counted twice.
    if (writing_.lines.empty()) return;
    Count(writing_);
    writing_.lines.clear();
}

void RecordAppender::WriteBlock(Block& block)
{
    block.written =
        file_.AppendRecords(std::string_view(block.bytes.get(), block.lines.size() * kRecordSize), false);
}

void RecordAppender::Count(const Block& block)
{
    appended_ += block.written;
    // With 3 of 5 records written, the last line is lines[2].
    if (block.written > 0) lastLine_ = block.lines[static_cast<size_t>(block.written - 1)];
    failed_ = block.written != static_cast<std::int64_t>(block.lines.size());
}

void RecordAppender::WriterLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return busy_ || quit_; });
        // Testing busy_ rather than quit_ lets a block already handed over be written before the
        // thread ends.
        if (!busy_) return;
        lock.unlock();
        WriteBlock(writing_);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}
