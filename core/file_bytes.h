#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/leased_mapping.h"

// The bytes of a whole file: a large file of the user's own on a local disk is mapped under a
// lease (LeasedMapping), any other is read into memory of its own (AllocateLarge).
class FileBytes {
public:
    FileBytes() = default;
    // A copy of bytes.
    explicit FileBytes(std::string_view bytes);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::string_view View() const { return {data_, size_}; }
    const char* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // True when the bytes are no longer the file's: a mapped file lost pages all the same (see
    // LostPages), and its bytes turned into zeros.
    bool Lost() const { return mapping_.data && LostPages(mapping_); }

private:
    friend std::shared_ptr<const FileBytes> ReadWholeFile(const std::string& path);
    // Room for capacity bytes, keeping the size_ bytes held.
    void Reserve(size_t capacity);

    char* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    LeasedMapping mapping_;  // when the bytes are mapped
};

// The whole of a plain file, as ReadFileBytes reads it: null when it cannot be opened or a
// read fails (a part of a file is never given out as the whole). The bytes stay as they were
// read when the file is changed or cut short afterwards.
std::shared_ptr<const FileBytes> ReadWholeFile(const std::string& path);
