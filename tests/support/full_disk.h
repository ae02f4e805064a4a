#pragma once

#include <sys/types.h>

#include <set>
#include <string>

// The names in a folder, without "." and "..".
std::set<std::string> NamesIn(const std::string& folder);

// A folder that behaves as a full file system for the program's own writers, as any user:
// through the write seam of core/write_target.h, writes to files in the folder fail with
// ENOSPC (or the given error) once `leave` more bytes have been written there, the last one
// short as a real full disk cuts it. Writes elsewhere go through. One at a time.
class FullDisk {
public:
    explicit FullDisk(std::string folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    const std::string& Path() const { return folder_; }

    // From now on, `leave` more bytes fit into the folder's files; then writes fail with error.
    void FillLeaving(off_t leave, int error = 28 /* ENOSPC */);
    // Room again for every write.
    void Free();
    // The names in the folder.
    std::set<std::string> Names() const;

private:
    std::string folder_;
};
