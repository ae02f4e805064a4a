#include "address/address_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "core/write_target.h"

namespace {

constexpr long long kSize = kRecordSize;

bool ReadAt(int fd, long long offset, char* out, size_t size, size_t& done)
{
    done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

}  // namespace

AddressFile::~AddressFile()
{
    Close();
}

FileResult AddressFile::Open(const std::string& path)
{
    Close();
    path_ = AbsolutePath(path);
    // The address file is written in place, so it must lie inside the working directory too.
    if (const WriteTarget target = ResolveWriteTarget(path_, WritePlace::WorkingDirectory);
        target.path.empty())
        return FileResult{false, target.error};
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0 && (errno == EACCES || errno == EROFS)) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return FileResult{false, path + ": " + std::strerror(errno)};
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return FileResult{false, path + ": " + std::strerror(EISDIR)};
    }
    return {};
}

void AddressFile::Close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

long long AddressFile::Length() const
{
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

std::int32_t AddressFile::RecordCount() const
{
    const long long length = Length();
    if (length <= 0) return 0;
    const long long count = length / kSize;
    return count > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(count);
}

bool AddressFile::Exists(std::int64_t n) const
{
    return n >= 1 && (n - 1) * kSize < Length();
}

std::optional<AddressRecord> AddressFile::ReadRecord(std::int64_t n) const
{
    if (fd_ < 0 || n < 1) return std::nullopt;
    AddressRecord record;
    size_t done = 0;
    if (!ReadAt(fd_, (n - 1) * kSize, record.data(), record.size(), done) || done != record.size())
        return std::nullopt;
    return record;
}

bool AddressFile::WriteAt(long long offset, std::string_view bytes, size_t& written)
{
    written = 0;
    while (written < bytes.size()) {
        const ssize_t n = WriteToFile(fd_, bytes.data() + written, bytes.size() - written,
                                      offset + static_cast<long long>(written));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

bool AddressFile::WriteRecord(std::int64_t n, const AddressRecord& record)
{
    if (fd_ < 0 || n < 1 || n > static_cast<std::int64_t>(RecordCount()) + 1) return false;
    size_t written = 0;
    return WriteAt((n - 1) * kSize, std::string_view(record.data(), record.size()), written) &&
           SyncFile(fd_) == 0;
}

bool AddressFile::MarkDeleted(std::int64_t n)
{
    if (n > RecordCount()) return false;
    std::optional<AddressRecord> record = ReadRecord(n);
    if (!record) return false;
    (*record)[0] = static_cast<char>(kDeletedMark);
    return WriteRecord(n, *record);
}

int AddressFile::ReadRecords(std::int64_t first, int maxRecords, std::string& out) const
{
    out.clear();
    if (fd_ < 0 || first < 1) return -1;
    // The buffer holds the records the file has, not a whole block, so that short files
    // (and the last block) are not read into megabytes of zeroed memory.
    const long long left = Length() / kSize - (first - 1);
    out.resize(static_cast<size_t>(std::clamp<long long>(left, 0, maxRecords)) * kRecordSize);
    if (out.empty()) return 0;
    const int count = ReadRecordsInto(first, static_cast<int>(out.size() / kRecordSize), out.data());
    out.resize(static_cast<size_t>(std::max(count, 0)) * kRecordSize);
    return count;
}

int AddressFile::ReadRecordsInto(std::int64_t first, int maxRecords, char* out) const
{
    if (fd_ < 0 || first < 1) return -1;
    size_t done = 0;
    const size_t wanted = static_cast<size_t>(std::max(maxRecords, 0)) * kRecordSize;
    if (!ReadAt(fd_, (first - 1) * kSize, out, wanted, done)) return -1;
    return static_cast<int>(done / kRecordSize);
}

bool AddressFile::MapRecords(std::int64_t first, int maxRecords, FileWindow& window) const
{
    const long long length = Length();
    if (length < 0 || first < 1) return false;
    const long long at = (first - 1) * kSize;
    const long long start = at - at % FileWindow::kAlignment;
    const long long end = std::min(at + std::max(maxRecords, 0) * kSize, length / kSize * kSize);
    return window.Map(fd_, start, end > at ? static_cast<size_t>(end - start) : 0);
}

bool AddressFile::WriteRecords(std::int64_t first, std::string_view records, bool sync)
{
    if (fd_ < 0 || first < 1 || first > static_cast<std::int64_t>(RecordCount()) + 1) return false;
    size_t written = 0;
    const long long offset = (first - 1) * kSize;
    if (!WriteAt(offset, records, written)) return false;
    if (sync) return SyncFile(fd_) == 0;
    NoteUnsynced(offset, offset + static_cast<long long>(written));
    return true;
}

void AddressFile::NoteUnsynced(long long from, long long to)
{
    if (unsyncedFrom_ < 0 || from < unsyncedFrom_) unsyncedFrom_ = from;
    StartWriteBack(fd_, unsyncedFrom_, to);
}

bool AddressFile::Sync()
{
    unsyncedFrom_ = -1;
    return fd_ >= 0 && SyncFile(fd_) == 0;
}

bool AddressFile::CutToRecords(std::int64_t count)
{
    return fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(count * kSize)) == 0 && SyncFile(fd_) == 0;
}

std::int64_t AddressFile::AppendRecords(std::string_view records, bool sync)
{
    if (fd_ < 0) return 0;
    const long long end = static_cast<long long>(RecordCount()) * kSize;
    size_t written = 0;
    if (!WriteAt(end, records, written) && written % kRecordSize != 0) {
        // A write that stopped inside a record (a full disk) is cut back to whole records.
        written -= written % kRecordSize;
        (void)::ftruncate(fd_, static_cast<off_t>(end + static_cast<long long>(written)));
    }
    // Synced, records count as appended only once they are on the disk; otherwise they are
    // taken back. Unsynced, the batch job syncs them (or takes them back) at its end.
    if (!sync) NoteUnsynced(end, end + static_cast<long long>(written));
    if (sync && written > 0 && SyncFile(fd_) != 0) {
        (void)::ftruncate(fd_, static_cast<off_t>(end));
        return 0;
    }
    return static_cast<std::int64_t>(written / kRecordSize);
}

bool AddressFile::IsSameFile(const std::string& path) const
{
    struct stat open {
    }, named{};
    return fd_ >= 0 && ::fstat(fd_, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

FileResult AddressFile::ReopenIfRemoved()
{
    if (IsOpen() && IsSameFile(path_)) return {};
    return Open(path_);
}
