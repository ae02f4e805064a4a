#pragma once

#include <string>

// Makes a folder one that this user cannot write into, for as long as the object lives:
// by its mode, or for root (whom modes do not stop) by the file system's immutable flag.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False, with the reason, when the folder could not be made read-only.
    bool Made() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    bool SetImmutable(bool on);

    std::string folder_;
    std::string error_;
    bool immutable_ = false;
};
