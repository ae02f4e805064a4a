#include "tests/support/full_disk.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/write_target.h"

namespace {

// The folder's real path with a slash, the bytes still free and the error after that.
std::string fullFolder;
long long bytesLeft = -1;
int fullError = 0;

bool IsInFullFolder(int fd)
{
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
    return n > 0 && std::string(path, static_cast<size_t>(n)).rfind(fullFolder, 0) == 0;
}

int WatchWrite(int fd, size_t& size)
{
    if (bytesLeft < 0 || !IsInFullFolder(fd)) return 0;
    if (bytesLeft == 0) return fullError;
    if (static_cast<long long>(size) > bytesLeft) size = static_cast<size_t>(bytesLeft);
    bytesLeft -= static_cast<long long>(size);
    return 0;
}

}  // namespace

FullDisk::FullDisk(std::string folder) : folder_(std::move(folder))
{
    ::mkdir(folder_.c_str(), 0755);
    char real[PATH_MAX];
    fullFolder = (::realpath(folder_.c_str(), real) ? std::string(real) : folder_) + "/";
    WatchWritesForTests(WatchWrite);
}

FullDisk::~FullDisk()
{
    WatchWritesForTests(nullptr);
    bytesLeft = -1;
}

void FullDisk::FillLeaving(off_t leave, int error)
{
    bytesLeft = leave;
    fullError = error;
}

void FullDisk::Free()
{
    bytesLeft = -1;
}

std::set<std::string> FullDisk::Names() const
{
    return NamesIn(folder_);
}

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.insert(entry->d_name);
    ::closedir(dir);
    return names;
}
