#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "address/csv_encoding.h"
#include "address/csv_records.h"

// The records of a CSV file as CsvRecordReader gives them, in CP932 (converted from UTF-8 as
// the import converts them) and the first without a byte order mark in front, read by a
// thread of its own a few blocks ahead of the caller: finding where the records end (a walk
// over every quoted line) and converting them overlap with what the caller does with them.
class CsvRecordReadAhead {
public:
    CsvRecordReadAhead(const std::string& path, CsvEncoding encoding);
    // Stops the reading thread, wherever it is.
    ~CsvRecordReadAhead();
    CsvRecordReadAhead(const CsvRecordReadAhead&) = delete;
    CsvRecordReadAhead& operator=(const CsvRecordReadAhead&) = delete;

    bool IsOpen() const { return reader_.IsOpen(); }
    // As CsvRecordReader::Next: the view stays valid until the next call.
    LineRead Next(std::string_view& record);

private:
    // Records one after another, and how the reading went on after the last of them.
    struct Batch {
        std::string bytes;
        std::vector<size_t> ends;
        LineRead after = LineRead::Line;  // Line: more records may follow
    };
    void ReadBatches();
    // Records are handed over in batches of about this many bytes, at most kAhead of them
    // waiting: the memory stays the same however long the file is.
    static constexpr size_t kBatchBytes = 128 << 10;
    static constexpr size_t kAhead = 2;
    CsvRecordReader reader_;
    CsvEncoding encoding_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> ready_;
    std::vector<Batch> spare_;
    Batch current_;
    size_t next_ = 0;  // the record of current_ given out next
    bool quit_ = false;
    std::thread thread_;
};
