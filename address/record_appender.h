#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "address/address_file.h"

// Collects new records and appends them to the address file in large writes, synced once
// when the batch is flushed at its end; a sync that fails takes the batch back.
class RecordAppender {
public:
    explicit RecordAppender(AddressFile& file) : file_(file), startRecords_(file.RecordCount()) {}

    // The record built from CP932 values, made from the given input line; false once a
    // write has failed.
    bool Add(const AddressFields& cp932Fields, std::int64_t line);
    // The same for a record already encoded, of exactly kRecordSize bytes.
    bool AddRecord(std::string_view record, std::int64_t line);
    // Writes what is left and syncs the batch; false when a write or the sync failed.
    bool Flush();
    std::int64_t Appended() const { return appended_; }
    std::int64_t LastLineAppended() const { return lastLine_; }

private:
    bool Added();
    bool WriteBuffer();
    // 128 KiB: the block stays in the processor's cache until the kernel has copied it.
    static constexpr size_t kBufferRecords = 256;
    AddressFile& file_;
    std::int64_t startRecords_;
    std::string buffer_;
    std::vector<std::int64_t> lines_;  // the input line of each record in buffer_
    std::int64_t lastLine_ = 0;
    std::int64_t appended_ = 0;
    bool failed_ = false;
};
