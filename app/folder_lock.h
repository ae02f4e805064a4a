#pragma once

#include <QString>
#include <string>

// Only one copy of the program works in a folder at a time: two copies would overwrite each
// other's learned words and notes, and each would take the other's temporary files for
// leftovers. The lock is an advisory lock (flock) on the file .tomoka.lock in the folder,
// which names the process holding it. The system lets go of it when the process ends in any
// way (a crash, a kill), so a lock is never left behind; nothing needs to be written to
// the disk for it, and a process id used again later cannot fool it.
class FolderLock {
public:
    explicit FolderLock(const QString& directory);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    struct Result {
        bool locked = false;
        // Why not, in words for the user, and the title to show them under.
        std::string message;
        std::string title;
    };
    // Takes the folder for this copy. A refusal says what is in the way and touches nothing:
    // another copy that holds the folder, a lock file that is a link or no plain file, a folder
    // that cannot be written, a lock file of another user.
    Result TryLock();

private:
    Result Refusal() const;

    std::string directory_;
    std::string path_;
    int fd_ = -1;
};
