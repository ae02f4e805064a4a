#pragma once

#include <cstddef>
#include <string_view>

// A read-only view of part of an open file, mapped into memory instead of copied out of it.
// A file cut short while it is mapped would end the process with SIGBUS at the first read
// of a lost page; instead the whole view turns into zeros and Cut() says so, so a reader
// that checks Cut() after reading knows whether what it read was the file's.
class FileWindow {
public:
    FileWindow() = default;
    ~FileWindow() { Unmap(); }
    FileWindow(const FileWindow&) = delete;
    FileWindow& operator=(const FileWindow&) = delete;

    // Maps length bytes of the file from offset on (a multiple of kAlignment); false when the
    // file cannot be mapped (the caller reads it instead). A length of 0 maps nothing.
    bool Map(int fd, long long offset, size_t length);
    void Unmap();

    long long Offset() const { return offset_; }
    std::string_view Bytes() const { return {data_, length_}; }
    // True once a read of the view met a page the file had lost since it was mapped.
    bool Cut() const;

    // Windows start on this boundary: page cache pages of up to 2 MiB are then mapped whole.
    static constexpr long long kAlignment = 2 << 20;

private:
    int guard_ = -1;  // its place among the mappings the SIGBUS handler knows
    const char* data_ = nullptr;
    size_t length_ = 0;
    long long offset_ = 0;
};
