#include "app/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <cstring>

#include "core/file_names.h"

namespace {

constexpr const char* kInUseTitle = "使用中";
constexpr const char* kCannotStartTitle = "起動できません";

FolderLock::Result Refused(std::string message, const char* title = kCannotStartTitle)
{
    return {false, std::move(message), title};
}

// Whether another process holds the lock on the file at path; false also when it cannot be
// opened to look. Looking takes the lock for a moment and lets go of it at once.
bool IsHeld(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace

FolderLock::FolderLock(const QString& directory)
    : directory_(directory.toStdString()), path_(QDir(directory).filePath(kLockFileName).toStdString())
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

FolderLock::Result FolderLock::Refusal() const
{
    const std::string name = std::string("「") + kLockFileName + "」";
    const int error = errno;
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0)
        return Refused("このフォルダに" + name + "を作れないので、起動できません（" + std::strerror(error) +
                       "）。");
    if (S_ISLNK(st.st_mode))
        return Refused("このフォルダの" + name +
                       "はリンクになっています。誰かが置いたものかもしれないので、起動しません。");
    // A second name could lead to a file elsewhere.
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1)
        return Refused("このフォルダの" + name + "はふつうのファイルではないので、起動できません。");
    if (IsHeld(path_))
        return Refused("このフォルダは、もう一つ起動しているプログラムが使っています。", kInUseTitle);
    if (st.st_uid != ::geteuid())
        return Refused("このフォルダの" + name +
                       "は別のユーザーのものです。そのユーザーのプログラムが強制終了して残したものなら、"
                       "消してから起動してください。");
    return Refused("このフォルダの" + name + "を開けないので、起動できません（" + std::strerror(error) +
                   "）。");
}

FolderLock::Result FolderLock::TryLock()
{
    // Nothing the program does could be saved there.
    if (::faccessat(AT_FDCWD, directory_.c_str(), W_OK, AT_EACCESS) != 0)
        return Refused("このフォルダには書き込めないので、起動できません。");
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Not through a link, not a device or a pipe: the lock belongs in this folder, and a
        // file someone else put there is not this program's to take over.
        const int fd =
            ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) return Refusal();
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1 ||
            opened.st_uid != ::geteuid()) {
            ::close(fd);
            return Refusal();
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return Refused("このフォルダは、もう一つ起動しているプログラムが使っています。", kInUseTitle);
        }
        // The copy that held it before may have removed the file between our open and our
        // lock; then the lock is on a file nobody else can find, and we try again.
        struct stat named {};
        if (::lstat(path_.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            // Over what a copy that was killed left; cut only when that was longer (a cut is
            // slow on some file systems, and a normal end removes the file).
            const std::string holder = std::to_string(::getpid()) + "\n";
            if (::pwrite(fd, holder.data(), holder.size(), 0) == static_cast<ssize_t>(holder.size()) &&
                opened.st_size > static_cast<off_t>(holder.size()))
                (void)::ftruncate(fd, static_cast<off_t>(holder.size()));
            fd_ = fd;
            return {true, {}, {}};
        }
        ::close(fd);
    }
    return Refused("このフォルダは、もう一つ起動しているプログラムが使っています。", kInUseTitle);
}
