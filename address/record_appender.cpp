#include "address/record_appender.h"

bool RecordAppender::Add(const AddressFields& cp932Fields, std::int64_t line)
{
    if (failed_) return false;
    lines_.push_back(line);
    const size_t at = buffer_.size();
    buffer_.resize(at + kRecordSize);
    EncodeRawRecordInto(cp932Fields, buffer_.data() + at);
    return Added();
}

bool RecordAppender::AddRecord(std::string_view record, std::int64_t line)
{
    if (failed_) return false;
    lines_.push_back(line);
    buffer_.append(record);
    return Added();
}

bool RecordAppender::Added()
{
    return buffer_.size() < kBufferRecords * kRecordSize || WriteBuffer();
}

bool RecordAppender::Flush()
{
    if (!WriteBuffer() && appended_ == 0) return false;
    if (appended_ > 0 && !file_.Sync()) {
        // Nothing of the batch is known to be on the disk: it is taken back whole.
        (void)file_.CutToRecords(startRecords_);
        appended_ = 0;
        lastLine_ = 0;
        failed_ = true;
    }
    return !failed_;
}

bool RecordAppender::WriteBuffer()
{
    if (failed_) return false;
    const std::int64_t wanted = static_cast<std::int64_t>(buffer_.size() / kRecordSize);
    const std::int64_t written = file_.AppendRecords(buffer_, false);
    appended_ += written;
    if (written > 0) lastLine_ = lines_[static_cast<size_t>(written - 1)];
    buffer_.clear();
    lines_.clear();
    failed_ = written != wanted;
    return !failed_;
}
