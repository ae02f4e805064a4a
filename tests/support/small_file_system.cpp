#include "tests/support/small_file_system.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/support/full_disk.h"

SmallFileSystem::SmallFileSystem(std::string folder) : folder_(std::move(folder))
{
    if (::mkdir(folder_.c_str(), 0755) != 0 && errno != EEXIST) {
        error_ = std::strerror(errno);
        return;
    }
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") != 0) {
        error_ = std::strerror(errno);
        return;
    }
    mounted_ = true;
}

SmallFileSystem::~SmallFileSystem()
{
    // Detached, so a test that still has the folder as its current directory cannot keep it.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool SmallFileSystem::FillLeaving(off_t leave)
{
    const std::string filler = folder_ + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const std::string block(4096, 'f');
    off_t size = 0;
    ssize_t n;
    while ((n = ::write(fd, block.data(), block.size())) > 0) size += n;
    const bool full = n < 0 && errno == ENOSPC;
    const bool freed = ::ftruncate(fd, size > leave ? size - leave : 0) == 0;
    ::close(fd);
    return full && freed;
}

std::set<std::string> SmallFileSystem::Names() const
{
    return NamesIn(folder_);
}
