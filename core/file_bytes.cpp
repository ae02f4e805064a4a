#include "core/file_bytes.h"

#include <unistd.h>

#include <cstring>

#include "core/large_memory.h"
#include "core/line_file.h"

FileBytes::FileBytes(std::string_view bytes)
{
    Reserve(bytes.size());
    if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
    size_ = bytes.size();
}

FileBytes::~FileBytes()
{
    if (mapping_.data)
        Unmap(mapping_);
    else
        FreeLarge(data_, capacity_);
}

void FileBytes::Reserve(size_t capacity)
{
    if (capacity <= capacity_ && data_) return;
    auto* grown = static_cast<char*>(AllocateLarge(capacity == 0 ? 1 : capacity));
    if (size_ > 0) std::memcpy(grown, data_, size_);
    FreeLarge(data_, capacity_);
    data_ = grown;
    capacity_ = capacity == 0 ? 1 : capacity;
}

std::shared_ptr<const FileBytes> ReadWholeFile(const std::string& path)
{
    long long size = 0;
    const int fd = OpenPlainFile(path, size);
    if (fd < 0) return nullptr;
    auto file = std::make_shared<FileBytes>();
    // Small files are read: mapping them would save little.
    constexpr size_t kMapFrom = 1 << 20;
    switch (MapLeased(fd, kMapFrom, file->mapping_)) {
        case MapResult::Mapped:
            file->data_ = const_cast<char*>(file->mapping_.data);
            file->size_ = file->mapping_.size;
            return file;
        case MapResult::ReadFailed:
            ::close(fd);
            return nullptr;
        case MapResult::NotMapped:
            break;
    }
    // Read straight into memory sized by the file (one byte more to see its end).
    file->Reserve(static_cast<size_t>(size) + 1);
    for (;;) {
        const ssize_t n = ReadUpTo(fd, file->data_ + file->size_, file->capacity_ - file->size_);
        if (n < 0) {
            ::close(fd);
            return nullptr;
        }
        file->size_ += static_cast<size_t>(n);
        if (file->size_ < file->capacity_)
            break;  // the file ended (it may have grown since its size was taken)
        file->Reserve(file->capacity_ * 2);
    }
    ::close(fd);
    return file;
}
