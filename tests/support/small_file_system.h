#pragma once

#include <sys/types.h>

#include <set>
#include <string>

// A 64 KiB tmpfs mounted on a new folder for one test, to see what saving does when the
// file system is full. Mounting needs root; Mounted() tells whether it worked.
class SmallFileSystem {
public:
    explicit SmallFileSystem(std::string folder);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Error() const { return error_; }
    const std::string& Path() const { return folder_; }

    // Fills the file system with the file "filler", then frees `leave` bytes of it again,
    // so that a larger write fails part-way. False when it could not be filled.
    bool FillLeaving(off_t leave);
    // The names in the folder, "filler" included.
    std::set<std::string> Names() const;

private:
    std::string folder_;
    std::string error_;
    bool mounted_ = false;
};
