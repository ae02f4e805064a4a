#include "core/file_parts.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cerrno>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "core/line_file.h"

int UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

void LowerThisThreadsPriority()
{
    // On Linux a thread has a niceness of its own; failing to change it costs only speed.
    constexpr int kLower = 5, kLowest = 19;
    const auto thread = static_cast<id_t>(::gettid());
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0) (void)::setpriority(PRIO_PROCESS, thread, std::min(now + kLower, kLowest));
}

int ThreadsFor(long long size)
{
    constexpr long long kBytesPerThread = 2 << 20;
    constexpr int kMostThreads = 8;
    const long long wanted = std::max(1LL, size / kBytesPerThread);
    return static_cast<int>(std::min<long long>(wanted, std::min(UsableProcessors(), kMostThreads)));
}

int PartsFor(long long size)
{
    constexpr long long kSplitSize = 4 << 20;
    constexpr int kPartsPerThread = 4;
    return size >= kSplitSize ? ThreadsFor(size) * kPartsPerThread : 1;
}

namespace {

// Up to `parts` parts of an open file of `size` bytes: the first from 0, each further one after
// the first line feed from its share of the file on, where there is one near it.
std::vector<FilePart> SplitAtLines(int fd, long long size, int parts)
{
    std::vector<long long> starts = {0};
    std::vector<char> bytes(64 << 10);
    for (int part = 1; part < parts; ++part) {
        const long long from = size / parts * part;
        const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), static_cast<off_t>(from));
        const std::string_view near(bytes.data(), n > 0 ? static_cast<size_t>(n) : 0);
        const size_t feed = near.find('\n');
        if (feed != std::string_view::npos && from + static_cast<long long>(feed) + 1 > starts.back())
            starts.push_back(from + static_cast<long long>(feed) + 1);
    }
    std::vector<FilePart> split;
    for (size_t i = 0; i < starts.size(); ++i)
        split.push_back(
            {starts[i], i + 1 < starts.size() ? starts[i + 1] : std::numeric_limits<long long>::max()});
    return split;
}

}  // namespace

FileInParts::FileInParts(const std::string& path, int parts) : path_(path)
{
    long long size = 0;
    fd_ = OpenPlainFile(path, size);
    // The parts of the file opened, not of whatever the name leads to by then.
    if (fd_ >= 0) split_ = parts > 1 ? SplitAtLines(fd_, size, parts) : std::vector<FilePart>(1);
}

FileInParts::~FileInParts()
{
    if (fd_ >= 0) ::close(fd_);
}

namespace {

ssize_t ReadAt(int fd, char* out, size_t size, long long at)
{
    for (;;) {
        const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(at));
        if (n >= 0 || errno != EINTR) return n;
    }
}

}  // namespace

long long NextLineStart(int fd, long long from, long long until)
{
    char bytes[1024];  // lines are short: most often one read finds the end
    for (long long at = from; at < until;) {
        const auto wanted = static_cast<size_t>(std::min<long long>(sizeof bytes, until - at));
        const ssize_t n = ReadAt(fd, bytes, wanted, at);
        if (n <= 0) return -1;
        const std::string_view read(bytes, static_cast<size_t>(n));
        const size_t end = read.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            at += n;
            continue;
        }
        const long long after = at + static_cast<long long>(end) + 1;
        if (read[end] == '\n') return after;
        // A CR and the LF after it end one line.
        char next = 0;
        const bool inRead = end + 1 < read.size();
        if (inRead) next = read[end + 1];
        if (!inRead) {
            const ssize_t more = ReadAt(fd, &next, 1, after);
            if (more < 0) return -1;
            if (more == 0) return after;
        }
        return next == '\n' ? after + 1 : after;
    }
    return -1;
}

void ReadSideBySide(size_t parts, int threads, const std::function<void(size_t index)>& read)
{
    // Each thread takes the next part when done with one, so a slow processor holds up only
    // its own part. The call returns once every part is read, without waiting for threads
    // that have not started by then (a processor the machine lends late): they find no part
    // left and end on their own, touching only what they share here.
    struct Shared {
        std::atomic<size_t> next{0};
        std::mutex mutex;
        std::condition_variable allRead;
        size_t read = 0;
        std::exception_ptr error;  // the first a read threw
    };
    const auto shared = std::make_shared<Shared>();
    const auto work = [shared, parts, &read] {
        for (size_t i; (i = shared->next.fetch_add(1)) < parts;) {
            std::exception_ptr error;
            try {
                read(i);
            } catch (...) {
                error = std::current_exception();
            }
            const std::lock_guard lock(shared->mutex);
            if (error && !shared->error) shared->error = error;
            if (++shared->read == parts) shared->allRead.notify_all();
        }
    };
    const size_t used = std::min({parts, static_cast<size_t>(std::max(threads, 1)),
                                  static_cast<size_t>(UsableProcessors())});
    try {
        for (size_t i = 1; i < used; ++i) std::thread(work).detach();
    } catch (const std::system_error&) {
        // No more threads to be had: those made and this one read the parts.
    }
    work();
    std::unique_lock lock(shared->mutex);
    shared->allRead.wait(lock, [&] { return shared->read == parts; });
    if (shared->error) std::rethrow_exception(shared->error);
}

void ScanPartsInOrder(size_t parts, const std::function<void(size_t index)>& scanLater,
                      const std::function<bool()>& scanFirst,
                      const std::function<bool(size_t index)>& takeLater, std::atomic<bool>& done)
{
    std::vector<std::exception_ptr> errors(parts);
    std::vector<std::thread> others;
    const auto endAll = [&] {
        done.store(true);
        for (std::thread& other : others)
            if (other.joinable()) other.join();
    };
    try {
        for (size_t i = 1; i < parts; ++i)
            others.emplace_back([&, i] {
                try {
                    scanLater(i);
                } catch (...) {
                    errors[i] = std::current_exception();
                    done.store(true);
                }
            });
        for (size_t i = 0; i < parts; ++i) {
            if (i > 0) {
                others[i - 1].join();
                if (errors[i]) std::rethrow_exception(errors[i]);
            }
            if (!(i == 0 ? scanFirst() : takeLater(i))) break;
        }
    } catch (...) {
        endAll();
        throw;
    }
    endAll();
}
