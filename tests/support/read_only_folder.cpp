#include "tests/support/read_only_folder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

ReadOnlyFolder::ReadOnlyFolder(std::string folder) : folder_(std::move(folder))
{
    if (::geteuid() != 0) {
        if (::chmod(folder_.c_str(), 0555) != 0) error_ = std::strerror(errno);
        return;
    }
    immutable_ = SetImmutable(true);
    if (!immutable_) error_ = std::string("the immutable flag: ") + std::strerror(errno);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (immutable_)
        SetImmutable(false);
    else
        ::chmod(folder_.c_str(), 0755);
}

bool ReadOnlyFolder::SetImmutable(bool on)
{
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return done;
}
