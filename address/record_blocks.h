#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "address/address_file.h"
#include "core/file_window.h"

// Walks the address file from a record number on, whole records in blocks of 256 instead of
// one read per record: read into one buffer, or seen where the file is mapped.
class RecordBlocks {
public:
    // Copied blocks are read into a buffer of their own, which the caller may change and
    // write back. Mapped blocks are seen where the file is mapped into memory, read-only and
    // without a copy (a scan then reads the file about twice as fast); where the file cannot
    // be mapped they are copied after all.
    enum class Access { Copied, Mapped };
    // end: the walk stops before this record (a part of the file); by default it goes on to
    // the file's end, however long the file has grown meanwhile.
    RecordBlocks(const AddressFile& file, std::int64_t first, Access access = Access::Copied,
                 std::int64_t end = kToTheEnd)
        : file_(file), next_(first), end_(end), mapped_(access == Access::Mapped)
    {
    }
    static constexpr std::int64_t kToTheEnd = std::numeric_limits<std::int64_t>::max();

    // Reads the next block; false at the end of the file or when a read fails (also at a
    // partial record at the end, and after a mapped block the file was cut short under).
    bool Next();
    bool Failed() const { return failed_; }
    // True when record i of the block, as read so far, was the file's. Always for copied
    // blocks; a mapped record turns into zeros where the file is cut short under it, so a
    // caller asks after reading it and before acting on what it read.
    bool Genuine(int i) const;

    std::int64_t First() const { return first_; }  // number of the block's first record
    int Count() const { return count_; }
    std::string_view Bytes() const { return {data_, static_cast<size_t>(count_) * kRecordSize}; }
    char* Data() { return buffer_.get(); }  // copied blocks only
    std::string_view Record(int i) const
    {
        return Bytes().substr(static_cast<size_t>(i) * kRecordSize, kRecordSize);
    }

private:
    bool Fail();
    bool PointIntoWindow();
    int Served();
    // The records the next block may have: a whole block, or what is left before the end.
    int Wanted() const;

    // 128 KiB: a block stays in the processor's cache between the read and the scan.
    static constexpr int kBlockRecords = 256;
    const AddressFile& file_;
    std::int64_t next_;
    std::int64_t end_;
    std::int64_t first_ = 0;
    int count_ = 0;
    bool failed_ = false;
    bool mapped_;
    const char* data_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    FileWindow window_;
};

// A scan of `records` records from number first on, in up to `parts` parts side by side:
// the first record of each part, each part a whole number of mapped windows and at least a
// few of them, and last the end of the last part, which goes on to the end of the file.
std::vector<std::int64_t> RecordPartStarts(std::int64_t first, std::int64_t records, int parts);
// Scans split into more parts than this gain nothing: the memory's bandwidth is used up.
inline constexpr int kMostScanParts = 4;
