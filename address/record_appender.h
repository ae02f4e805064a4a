#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "address/address_file.h"

// Collects new records and appends them to the address file in large writes, synced once
// when the batch is flushed at its end; a sync that fails takes the batch back. Once a batch
// fills its first block, the blocks are written by a thread of its own while the next one is
// filled, so that the kernel's copying overlaps the making of the records.
class RecordAppender {
public:
    explicit RecordAppender(AddressFile& file) : file_(file), startRecords_(file.RecordCount()) {}
    ~RecordAppender();
    RecordAppender(const RecordAppender&) = delete;
    RecordAppender& operator=(const RecordAppender&) = delete;

    // The record built from CP932 values, made from the given input line; false once a
    // write has failed (a block written by the thread is known to have failed only when
    // the next block is handed over).
    bool Add(const AddressFields& cp932Fields, std::int64_t line);
    bool Add(const RawFieldViews& cp932Values, std::int64_t line);
    // The same for a record already encoded, of exactly kRecordSize bytes.
    bool AddRecord(std::string_view record, std::int64_t line);
    // Records already encoded, made from the input lines firstLine, firstLine + 1, ..., written
    // at once on the calling thread after what was added before.
    bool AddRecords(std::string_view records, std::int64_t firstLine);
    // Writes what is left and syncs the batch; false when a write or the sync failed.
    bool Flush();
    std::int64_t Appended() const { return appended_; }
    std::int64_t LastLineAppended() const { return lastLine_; }

private:
    // 512 KiB: few hand-overs between the threads, and each write large enough for the disk.
    static constexpr size_t kBlockRecords = 1024;
    struct Block {
        std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(kBlockRecords * kRecordSize);
        std::vector<std::int64_t> lines;  // the input line of each record
        std::int64_t written = 0;         // records of it the file took
    };
    // Room for one more record in the block being filled.
    char* NextRecord(std::int64_t line);
    // Hands the full block to the writing thread; false once a write has failed.
    bool HandOver();
    // Waits until the writing thread has no block, and counts what it wrote.
    void AwaitWriter();
    void WriteBlock(Block& block);
    void Count(const Block& block);
    void WriterLoop();
    AddressFile& file_;
    std::int64_t startRecords_;
    Block filling_, writing_;
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool busy_ = false;  // writing_ is the writer's until it clears this
    bool quit_ = false;
    std::int64_t lastLine_ = 0;
    std::int64_t appended_ = 0;
    bool failed_ = false;
};
