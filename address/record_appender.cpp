#include "address/record_appender.h"

bool RecordAppender::Add(const AddressFields& cp932Fields)
{
    if (failed_) return false;
    const size_t at = buffer_.size();
    buffer_.resize(at + kRecordSize);
    EncodeRawRecordInto(cp932Fields, buffer_.data() + at);
    return buffer_.size() < kBufferRecords * kRecordSize || Flush();
}

bool RecordAppender::Flush()
{
    if (failed_) return false;
    const std::int64_t wanted = static_cast<std::int64_t>(buffer_.size() / kRecordSize);
    const std::int64_t written = file_.AppendRecords(buffer_);
    appended_ += written;
    buffer_.clear();
    failed_ = written != wanted;
    return !failed_;
}
