#include "app/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>

FolderLock::FolderLock(const QString& directory)
    : path_(QDir(directory).filePath(".tomoka.lock").toStdString())
{
}

FolderLock::~FolderLock()
{
    if (fd_ < 0) return;
    // Removed while still held, so that a copy starting now finds either this file locked or
    // no file at all (and then makes a new one).
    ::unlink(path_.c_str());
    ::close(fd_);
}

bool FolderLock::TryLock()
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Not through a link: the lock belongs in this folder.
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        // The copy that held it before may have removed the file between our open and our
        // lock; then the lock is on a file nobody else can find, and we try again.
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && ::stat(path_.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            // Over what a copy that was killed left; cut only when that was longer (a cut is
            // slow on some file systems, and a normal end removes the file).
            const std::string holder = std::to_string(::getpid()) + "\n";
            if (::pwrite(fd, holder.data(), holder.size(), 0) == static_cast<ssize_t>(holder.size()) &&
                opened.st_size > static_cast<off_t>(holder.size()))
                (void)::ftruncate(fd, static_cast<off_t>(holder.size()));
            fd_ = fd;
            return true;
        }
        ::close(fd);
    }
    return false;
}
