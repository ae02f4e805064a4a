#include "core/write_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

SyncWatcher syncWatcher = nullptr;
WriteWatcher writeWatcher = nullptr;

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> RealPath(const std::string& path)
{
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer)) return std::nullopt;
    return std::string(buffer);
}

bool IsInside(const std::string& path, const std::string& directory)
{
    if (directory == "/") return true;
    return path.size() > directory.size() + 1 && path.compare(0, directory.size(), directory) == 0 &&
           path[directory.size()] == '/';
}

}  // namespace

std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : (slash == 0 ? "/" : path.substr(0, slash));
}

WriteTarget ResolveWriteTarget(const std::string& path, WritePlace place)
{
    WriteTarget target;
    std::string current = path;
    // A symlink is followed by hand, so that a link to a file that does not exist yet is
    // resolved too (an append would create its target).
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), link, sizeof link);
        if (n <= 0 || hops == 40) {
            target.error = path + ": " + std::strerror(n <= 0 ? errno : ELOOP);
            return target;
        }
        const std::string to(link, static_cast<size_t>(n));
        current = to[0] == '/' ? to : DirectoryOf(current) + "/" + to;
    }
    const std::optional<std::string> directory = RealPath(DirectoryOf(current));
    const std::string name = NameOf(current);
    if (!directory || name.empty() || name == "." || name == "..") {
        target.error = path + ": " + std::strerror(directory ? EISDIR : errno);
        return target;
    }
    target.path = (*directory == "/" ? "" : *directory) + "/" + name;
    if (place == WritePlace::Anywhere) return target;
    const std::optional<std::string> working = RealPath(".");
    if (!working || !IsInside(target.path, *working)) {
        target.error = path + ": 作業フォルダの外のファイルには書き込みません";
        target.path.clear();
    }
    return target;
}

void StartWriteBack(int fd, long long& started, long long length)
{
    constexpr long long kStep = 8 << 20;
    if (length - started < kStep) return;
    (void)::sync_file_range(fd, static_cast<off_t>(started), static_cast<off_t>(length - started),
                            SYNC_FILE_RANGE_WRITE);
    started = length;
}

int SyncFile(int fd)
{
    if (syncWatcher) {
        if (const int error = syncWatcher(fd)) {
            errno = error;
            return -1;
        }
    }
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result;
}

ssize_t WriteToFile(int fd, const char* data, size_t size, long long offset)
{
    if (writeWatcher) {
        if (const int error = writeWatcher(fd, size)) {
            errno = error;
            return -1;
        }
    }
    return offset < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, static_cast<off_t>(offset));
}

void WatchWritesForTests(WriteWatcher watcher)
{
    writeWatcher = watcher;
}

void WatchSyncsForTests(SyncWatcher watcher)
{
    syncWatcher = watcher;
}

void SyncDirectory(const std::string& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    SyncFile(fd);
    ::close(fd);
}
