#include "core/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <utility>

#include "core/cp932.h"
#include "core/file_names.h"
#include "core/write_target.h"

namespace {

// An append that crosses a memory-page boundary is noted while it runs (AppendNote).
constexpr off_t kPageSize = 4096;

// Blocks of 128 KiB stay in the processor's cache between the read and the scan.
constexpr size_t kBlockSize = 128 << 10;

// The block buffer the last reader on this thread left, for the next one: a thread that reads
// part after part of a file sets up that memory once, not for each part. A buffer grown for a
// long line is not kept.
struct SpareBuffer {
    std::unique_ptr<char[]> bytes;
    size_t capacity = 0;
};
thread_local SpareBuffer spare;
constexpr size_t kSpareMost = 2 * kBlockSize;

FileResult Failure(const std::string& path, int error)
{
    return FileResult{false, path + ": " + std::strerror(error)};
}

bool WriteAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = WriteToFile(fd, bytes.data() + done, bytes.size() - done, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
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

int OpenPlainFile(const std::string& path, long long& size)
{
    // O_NONBLOCK: opening a pipe must not wait for a writer before it is refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = static_cast<long long>(st.st_size);
    return fd;
}

namespace {

ssize_t ReadSome(int fd, char* out, size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, out, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

ssize_t PreadSome(int fd, char* out, size_t size, long long at)
{
    for (;;) {
        const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(at));
        if (n >= 0 || errno != EINTR) return n;
    }
}

}  // namespace

ssize_t ReadUpTo(int fd, char* out, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ReadSome(fd, out + done, size - done);
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

std::optional<std::string> ReadFileBytes(const std::string& path)
{
    long long size = 0;
    const int fd = OpenPlainFile(path, size);
    if (fd < 0) return std::nullopt;
    // Read straight into the string, sized by the file (one byte more to see its end).
    std::string data(static_cast<size_t>(size) + 1, '\0');
    size_t used = 0;
    for (;;) {
        const ssize_t n = ReadUpTo(fd, data.data() + used, data.size() - used);
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        used += static_cast<size_t>(n);
        if (used < data.size()) break;  // the file ended (it may have grown since its size was taken)
        data.resize(data.size() * 2);
    }
    ::close(fd);
    data.resize(used);
    return data;
}

std::optional<std::string> ReadFileHead(const std::string& path, size_t maxBytes)
{
    long long size = 0;
    const int fd = OpenPlainFile(path, size);
    if (fd < 0) return std::nullopt;
    const size_t fileSize = static_cast<size_t>(size);
    std::string bytes(std::min(fileSize, maxBytes), '\0');
    const ssize_t done = ReadUpTo(fd, bytes.data(), bytes.size());
    ::close(fd);
    if (done < 0) return std::nullopt;
    bytes.resize(static_cast<size_t>(done));
    // A longer file is cut after its last whole line, so that no value is read cut short.
    if (fileSize > maxBytes) bytes.erase(bytes.find_last_of("\r\n") + 1);
    return bytes;
}

namespace {

// Bit i set where bytes[i] is CR or LF, for the first n (at most 64) bytes.
inline std::uint64_t LineEndBits(const char* bytes, size_t n)
{
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    if (n == 64) {
        const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
            const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
            bits |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(found)) << (16 * i);
        }
        return bits;
    }
#endif
    for (size_t i = 0; i < n; ++i)
        if (bytes[i] == '\r' || bytes[i] == '\n') bits |= std::uint64_t{1} << i;
    return bits;
}

}  // namespace

size_t LineEndBytesIn(std::string_view bytes)
{
    size_t count = 0, at = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
    while (bytes.size() - at >= 16) {
        // Each byte of counts counts the line ends in its column of up to 255 blocks of 16.
        const size_t blocks = std::min<size_t>(255, (bytes.size() - at) / 16);
        __m128i counts = zero;
        for (size_t i = 0; i < blocks; ++i, at += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
            counts = _mm_sub_epi8(counts, _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        }
        const __m128i sums = _mm_sad_epu8(counts, zero);
        count += static_cast<size_t>(_mm_extract_epi16(sums, 0) + _mm_extract_epi16(sums, 4));
    }
#endif
    for (; at < bytes.size(); ++at) count += bytes[at] == '\r' || bytes[at] == '\n';
    return count;
}

namespace {

// A line starts where a line end is followed by another byte, and ends where a byte is
// followed by a line end: where a byte differs in kind from the one before. The edges of a
// chunk from its line-end bits, and endBefore carried on to the next chunk.
inline std::uint64_t EdgesOf(std::uint64_t ends, std::uint64_t& endBefore)
{
    const std::uint64_t edges = ends ^ (ends << 1 | endBefore);
    endBefore = ends >> 63;
    return edges;
}

#if defined(__x86_64__)
__attribute__((target("avx2,popcnt"))) void EdgesOfChunksAvx2(const char* bytes, size_t chunks,
                                                              std::uint64_t& endBefore, std::uint64_t* edges,
                                                              std::uint8_t* counts)
{
    const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
    for (size_t i = 0; i < chunks; ++i, bytes += 64) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
        const auto lowBits = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(low, cr), _mm256_cmpeq_epi8(low, lf))));
        const auto highBits = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(high, cr), _mm256_cmpeq_epi8(high, lf))));
        edges[i] = EdgesOf(lowBits | std::uint64_t{highBits} << 32, endBefore);
        counts[i] = static_cast<std::uint8_t>(std::popcount(edges[i]));
    }
}
#endif

// The edges of whole chunks of 64 bytes and how many each has, with AVX2 where the processor
// has it.
void EdgesOfChunks(const char* bytes, size_t chunks, std::uint64_t& endBefore, std::uint64_t* edges,
                   std::uint8_t* counts)
{
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    if (avx2) {
        EdgesOfChunksAvx2(bytes, chunks, endBefore, edges, counts);
        return;
    }
#endif
    for (size_t i = 0; i < chunks; ++i) {
        edges[i] = EdgesOf(LineEndBits(bytes + 64 * i, 64), endBefore);
        counts[i] = static_cast<std::uint8_t>(std::popcount(edges[i]));
    }
}

}  // namespace

size_t NonEmptyLineFinder::Next(std::string_view* out, size_t room)
{
    // The starts and ends of the lines in turn, written a whole chunk at a time without a
    // branch per line; a chunk is taken while the positions of all its 64 bytes would fit.
    constexpr size_t kMostLines = 256;
    size_t at[2 * kMostLines];
    const size_t most = 2 * std::min(room, kMostLines);
    size_t count = 0;
    if (inLine_) at[count++] = lineStart_;
    const char* data = bytes_.data();
    const size_t size = bytes_.size();
    while (count + 64 <= most && next_ <= size) {
        if (aheadUsed_ == aheadFound_) {
            aheadUsed_ = 0;
            aheadFound_ = std::min((size - next_) / 64, std::size(ahead_));
            EdgesOfChunks(data + next_, aheadFound_, endBefore_, ahead_, aheadCounts_);
        }
        std::uint64_t edges;
        size_t edgeCount;
        if (aheadUsed_ < aheadFound_) {
            edges = ahead_[aheadUsed_];
            edgeCount = aheadCounts_[aheadUsed_++];
        } else {
            // The last chunk, short or empty: the end of the text ends a line as a line end
            // does, so the bits past it are set.
            const size_t valid = size - next_;
            edges = EdgesOf(LineEndBits(data + next_, valid) | ~std::uint64_t{0} << valid, endBefore_);
            edgeCount = static_cast<size_t>(std::popcount(edges));
        }
        // Eight positions are written whatever the chunk holds (it rarely holds more); those
        // past its edges are written over by the next chunk's.
        size_t* to = at + count;
        for (int k = 0; k < 8; ++k, edges &= edges - 1)
            to[k] = next_ + static_cast<size_t>(std::countr_zero(edges));
        for (size_t k = 8; k < edgeCount; ++k, edges &= edges - 1)
            to[k] = next_ + static_cast<size_t>(std::countr_zero(edges));
        count += edgeCount;
        next_ += 64;
    }
    const size_t lines = count / 2;
    for (size_t i = 0; i < lines; ++i) out[i] = std::string_view(data + at[2 * i], at[2 * i + 1] - at[2 * i]);
    inLine_ = count % 2 == 1;
    if (inLine_) lineStart_ = at[count - 1];
    return lines;
}

size_t LineEndFinder::Next(std::string_view bytes, size_t from)
{
    // The bytes before the chunk were searched before and hold no line end ahead of from.
    from = std::max(from, base_);
    for (;;) {
        if (from >= base_ + valid_) {
            base_ = from;
            valid_ = from < bytes.size() ? std::min<size_t>(64, bytes.size() - from) : 0;
            if (valid_ == 0) return bytes.size();
            ends_ = LineEndBits(bytes.data() + base_, valid_);
        }
        if (const std::uint64_t ahead = ends_ & (~std::uint64_t{0} << (from - base_)))
            return base_ + static_cast<size_t>(std::countr_zero(ahead));
        // None in the chunk: on past it, or wait for more bytes after a short one.
        if (valid_ < 64 && bytes.size() <= base_ + valid_) return bytes.size();
        from = base_ + valid_;
    }
}

LineReader::LineReader(const std::string& path)
{
    long long size = 0;
    fd_ = OpenPlainFile(path, size);
    if (fd_ < 0) return;
    // Most files are small: a block of the file's size (and one byte to see its end) is
    // read at once without setting up a whole large block.
    const size_t wanted = size > 0 ? static_cast<size_t>(size) + 1 : 4096;
    blockSize_ = std::min(wanted, kBlockSize);
}

LineReader::LineReader(const std::string& path, long long from, long long to) : LineReader(path)
{
    if (fd_ < 0) return;
    left_ = std::max(to - from, 0LL);
    blockSize_ = kBlockSize;
    if (::lseek(fd_, static_cast<off_t>(from), SEEK_SET) < 0) failed_ = true;
}

LineReader::LineReader(int fd, long long from, long long to)
    : fd_(fd),
      blockSize_(static_cast<size_t>(std::clamp<long long>(to - from, 1, kBlockSize))),
      left_(std::max(to - from, 0LL)),
      at_(from),
      ownsFd_(false)
{
}

LineReader::~LineReader()
{
    if (fd_ >= 0 && ownsFd_) ::close(fd_);
    if (buffer_ && capacity_ <= kSpareMost && capacity_ > spare.capacity) {
        spare.bytes = std::move(buffer_);
        spare.capacity = capacity_;
    }
}

bool LineReader::Fill()
{
    if (atEnd_ || failed_ || fd_ < 0) return false;
    if (begin_ > 0) {
        // Only the unfinished line moves to the front, once per block: a long line that
        // spans many blocks stays where it is and the buffer grows behind it.
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        ends_.Forget();
    }
    if (capacity_ - end_ < blockSize_) {
        // Room for two blocks from the start: the unfinished line moved to the front and a
        // block after it fit without growing again.
        const size_t capacity = std::max(capacity_ * 2, end_ + 2 * blockSize_);
        if (!buffer_ && spare.capacity >= capacity) {
            buffer_ = std::move(spare.bytes);
            capacity_ = std::exchange(spare.capacity, 0);
        } else {
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            if (end_ > 0) std::memcpy(grown.get(), buffer_.get(), end_);
            buffer_ = std::move(grown);
            capacity_ = capacity;
        }
    }
    const size_t wanted = left_ < 0 ? blockSize_ : std::min(blockSize_, static_cast<size_t>(left_));
    const ssize_t n = wanted == 0 ? 0
                      : at_ < 0   ? ReadSome(fd_, buffer_.get() + end_, wanted)
                                  : PreadSome(fd_, buffer_.get() + end_, wanted, at_);
    if (n < 0) {
        failed_ = true;
        return false;
    }
    if (n == 0) {
        atEnd_ = true;
        return false;
    }
    end_ += static_cast<size_t>(n);
    if (left_ > 0) left_ -= n;
    if (at_ >= 0) at_ += n;
    return true;
}

LineRead LineReader::Next(std::string_view& line)
{
    if (fd_ < 0) return LineRead::End;
    for (;;) {
        const std::string_view bytes(buffer_.get(), end_);
        const size_t end = ends_.Next(bytes, begin_);
        // A CR as the last byte read may be the first half of a CR LF: read on first.
        const bool complete = end < end_ && !(bytes[end] == '\r' && end + 1 == end_ && !atEnd_);
        if (complete) {
            line = bytes.substr(begin_, end - begin_);
            begin_ = end + 1;
            if (bytes[end] == '\r' && begin_ < end_ && bytes[begin_] == '\n') ++begin_;
            return LineRead::Line;
        }
        if (Fill()) continue;
        if (failed_) return LineRead::Error;
        // The end of the file: what is left is the last line, without a CR at its very end.
        std::string_view rest(buffer_.get() + begin_, end_ - begin_);
        if (rest.empty()) return LineRead::End;
        if (rest.back() == '\r') rest.remove_suffix(1);
        line = rest;
        begin_ = end_;
        return LineRead::Line;
    }
}

LineRead LineReader::Next(std::string& line)
{
    std::string_view view;
    const LineRead read = Next(view);
    if (read == LineRead::Line) line.assign(view);
    return read;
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
    std::string_view raw;
    while (lines.size() < maxLines) {
        const LineRead read = reader.Next(raw);
        if (read == LineRead::Error) return std::nullopt;
        if (read == LineRead::End) break;
        lines.push_back(DecodeCp932(raw));
    }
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

namespace {

// Opens a new temporary file beside path, named after this process so that a later start
// can tell whether its writer is still running. The mode is the old file's, or 0666 less the
// umask for a new file.
int OpenTemporaryBeside(const std::string& path, std::string& temp)
{
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    const std::string_view letters = kTemporaryLetters;
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(kTemporarySuffixLength, 'x');
        for (char& c : suffix) c = letters[random() % letters.size()];
        temp = DirectoryOf(path) + "/" + kTemporaryPrefix + std::to_string(::getpid()) + "-" + suffix;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd >= 0 && exists && ::fchmod(fd, old.st_mode & 07777) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = error;
            return -1;
        }
        return fd;
    }
    return -1;
}

}  // namespace

FileResult WriteFileAtomic(const std::string& path, std::string_view bytes)
{
    return WriteFileAtomic(
        path, [bytes](const std::function<bool(std::string_view)>& write) { return write(bytes); });
}

FileResult WriteFileAtomic(const std::string& path, const WritePieces& produce)
{
    // A symlinked data file is rewritten at its target, so that the link and later appends
    // keep leading to the data.
    const WriteTarget target = ResolveWriteTarget(path, WritePlace::WorkingDirectory);
    if (target.path.empty()) return FileResult{false, target.error};
    std::string temp;
    const int fd = OpenTemporaryBeside(target.path, temp);
    if (fd < 0) return Failure(path, errno);
    int error = 0;
    // A long rewrite asks the disk to start writing as it goes, so that the sync at its end
    // has little left to wait for.
    long long written = 0, started = 0;
    const auto write = [&](std::string_view bytes) {
        if (error == 0 && !WriteAll(fd, bytes)) error = errno;
        written += static_cast<long long>(bytes.size());
        if (error == 0) StartWriteBack(fd, started, written);
        return error == 0;
    };
    if ((!produce(write) || SyncFile(fd) != 0) && error == 0) error = errno != 0 ? errno : EIO;
    if (error != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return Failure(path, error);
    }
    if (::close(fd) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return Failure(path, error);
    }
    if (::rename(temp.c_str(), target.path.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return Failure(path, error);
    }
    // Make the rename itself durable.
    SyncDirectory(DirectoryOf(target.path));
    return {};
}

FileResult WriteLinesAtomic(const std::string& path, const std::vector<std::string>& lines)
{
    return WriteFileAtomic(path, EncodeLines(lines));
}

FileResult AppendBytes(const std::string& path, std::string_view bytes, WritePlace place)
{
    AppendSession append(path, place);
    if (!append.Opened().ok) return append.Opened();
    const bool written = append.Write(bytes);
    const FileResult synced = append.Finish();
    return written ? synced : append.WriteError();
}

AppendSession::AppendSession(const std::string& path, WritePlace place) : path_(path)
{
    const WriteTarget target = ResolveWriteTarget(path, place);
    if (target.path.empty()) {
        opened_ = FileResult{false, target.error};
        return;
    }
    target_ = target.path;
    created_ = !FileExists(target_);
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        opened_ = Failure(path, errno);
        return;
    }
    before_ = length_ = started_ = ::lseek(fd_, 0, SEEK_END);
    if (before_ < 0) {
        opened_ = Failure(path, errno);
        ::close(fd_);
        fd_ = -1;
    }
}

AppendSession::~AppendSession()
{
    (void)Finish();
}

bool AppendSession::Write(std::string_view bytes)
{
    if (fd_ < 0 || !writeError_.ok) return false;
    const long long reach = length_ + static_cast<long long>(bytes.size());
    if (note_.Active())
        note_.Extend(reach);
    else if ((length_ % kPageSize) + static_cast<off_t>(bytes.size()) > kPageSize)
        (void)note_.Write(fd_, target_, before_, reach);
    if (WriteAll(fd_, bytes)) {
        length_ += static_cast<long long>(bytes.size());
        StartWriteBack(fd_, started_, length_);
        return true;
    }
    // A half-written piece is taken back, so the file holds whole records only.
    writeError_ = Failure(path_, errno);
    (void)::ftruncate(fd_, static_cast<off_t>(length_));
    return false;
}

FileResult AppendSession::Finish()
{
    if (fd_ < 0) return opened_;
    FileResult result;
    // What was appended is synced: a reported append survives a power cut.
    if (length_ > before_ && SyncFile(fd_) != 0) {
        result = Failure(path_, errno);
        (void)::ftruncate(fd_, static_cast<off_t>(before_));
    }
    note_.Remove();
    if (::close(fd_) != 0 && result.ok) result = Failure(path_, errno);
    fd_ = -1;
    if (created_) SyncDirectory(DirectoryOf(target_));
    return result;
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
