#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/file_result.h"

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

// A write that a full disk must make fail, with the name it is reported under.
struct FullDiskWrite {
    const char* name;
    std::function<FileResult()> write;
};

// Runs each write on the disk filled up to no byte free and to 8 KiB free, with the old
// files (name and bytes, in the current directory on the disk) written afresh before each:
// every write must fail with a message and leave the old files as they were and nothing
// beside them but the filler.
void ExpectWritesFailOnFullDisk(SmallFileSystem& disk, const std::vector<FullDiskWrite>& writes,
                                const std::map<std::string, std::string>& oldFiles);
