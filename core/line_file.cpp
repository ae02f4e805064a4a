#include "core/line_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/cp932.h"

namespace {

// Temporary files of atomic rewrites are named this, followed by six random characters.
constexpr const char* kTemporaryPrefix = ".tomoka-";

constexpr size_t kBlockSize = 1 << 20;

FileResult Failure(const std::string& path, int error)
{
    return FileResult{false, path + ": " + std::strerror(error)};
}

bool WriteAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : (slash == 0 ? "/" : path.substr(0, slash));
}

}  // namespace

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

long long FileSize(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

std::optional<std::string> ReadFileBytes(const std::string& path)
{
    if (!FileExists(path)) return std::nullopt;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string data;
    char block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) data.append(block, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return data;
}

LineReader::LineReader(const std::string& path)
{
    // Only plain files: a pipe or a device named by a settings file would block or never end.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    file_ = std::fopen(path.c_str(), "rb");
    // Most files are small: a block of the file's size (and one byte to see its end) is
    // read at once without setting up a whole large block.
    const size_t wanted = st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096;
    blockSize_ = wanted < kBlockSize ? wanted : kBlockSize;
}

LineReader::~LineReader()
{
    if (file_) std::fclose(file_);
}

bool LineReader::Fill()
{
    if (eof_ || !file_) return false;
    buffer_.erase(0, position_);
    position_ = 0;
    const size_t old = buffer_.size();
    buffer_.resize(old + blockSize_);
    const size_t n = std::fread(buffer_.data() + old, 1, blockSize_, file_);
    buffer_.resize(old + n);
    if (n == 0) eof_ = true;
    return n > 0;
}

bool LineReader::Next(std::string& line)
{
    if (!file_) return false;
    for (;;) {
        const size_t end = buffer_.find_first_of("\r\n", position_);
        if (end != std::string::npos) {
            // A CR at the very end of the buffer may be the first half of a CR LF. Filling
            // moves the buffer, so the line end is looked up again either way.
            if (buffer_[end] == '\r' && end + 1 == buffer_.size() && !eof_) {
                Fill();
                continue;
            }
            line.assign(buffer_, position_, end - position_);
            position_ = end + 1;
            if (buffer_[end] == '\r' && position_ < buffer_.size() && buffer_[position_] == '\n') ++position_;
            return true;
        }
        if (!Fill()) {
            if (position_ >= buffer_.size()) return false;
            line.assign(buffer_, position_, std::string::npos);
            position_ = buffer_.size();
            return true;
        }
    }
}

std::vector<std::string> SplitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    ForEachLine(bytes, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::optional<std::vector<std::string>> ReadLines(const std::string& path, size_t maxLines)
{
    LineReader reader(path);
    if (!reader.IsOpen()) return std::nullopt;
    std::vector<std::string> lines;
    std::string raw;
    while (lines.size() < maxLines && reader.Next(raw)) lines.push_back(DecodeCp932(raw));
    return lines;
}

std::string EncodeLines(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += EncodeCp932(line);
        bytes += "\r\n";
    }
    return bytes;
}

FileResult WriteFileAtomic(const std::string& path, std::string_view bytes)
{
    std::string temp = DirectoryOf(path) + "/" + kTemporaryPrefix + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Failure(path, errno);
    ::fchmod(fd, 0644);
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Failure(path, error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return Failure(path, error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return Failure(path, error);
    }
    // Make the rename itself durable.
    const int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

FileResult WriteLinesAtomic(const std::string& path, const std::vector<std::string>& lines)
{
    return WriteFileAtomic(path, EncodeLines(lines));
}

FileResult AppendBytes(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return Failure(path, errno);
    const off_t before = ::lseek(fd, 0, SEEK_END);
    const bool ok = WriteAll(fd, bytes);
    const int error = errno;
    // A half-written append is taken back, so the file holds whole records only.
    if (!ok && before >= 0) (void)::ftruncate(fd, before);
    if (::close(fd) != 0 && ok) return Failure(path, errno);
    if (!ok) return Failure(path, error);
    return {};
}

FileResult AppendLines(const std::string& path, const std::vector<std::string>& lines)
{
    return AppendBytes(path, EncodeLines(lines));
}

FileResult RemoveFile(const std::string& path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Failure(path, errno);
    return {};
}

int RemoveStaleTemporaryFiles(const std::string& directory)
{
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return 0;
    const std::string prefix = kTemporaryPrefix;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (::unlink((directory + "/" + name).c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}
