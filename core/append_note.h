#pragma once

#include <optional>
#include <string>
#include <string_view>

// An append that spans a memory-page boundary can be cut short by a kill while the kernel
// copies it. While such an append runs, the note ".tomoka-append-<pid>" in the working
// directory says which file it is (its absolute path, device and inode) and between which
// lengths it lies; the next start takes back what a killed writer left behind. One note at a
// time per process: a second append running meanwhile goes on without one.
class AppendNote {
public:
    AppendNote() = default;
    ~AppendNote() { Remove(); }
    AppendNote(const AppendNote&) = delete;
    AppendNote& operator=(const AppendNote&) = delete;

    // Notes that the file open as fd, at the absolute path target, is appended to from the
    // length before up to after. Nothing is noted for a file outside the working directory
    // (a take-back never cuts one) or when the note cannot be made; false then.
    bool Write(int fd, const std::string& target, long long before, long long after);
    bool Active() const { return fd_ >= 0; }
    // The append goes on to after.
    void Extend(long long after);
    // The append has ended: the note goes.
    void Remove();

private:
    bool Store();

    int fd_ = -1;
    std::string name_;  // absolute, so that a change of directory does not lose it
    unsigned long long device_ = 0, inode_ = 0;
    long long before_ = 0, after_ = 0;
    std::string target_;
};

// What a note says.
struct AppendNoteFields {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long before = 0;
    long long after = 0;
    std::string path;
};

// The note's text, and back; nullopt for any text that is not exactly a note's.
std::string FormatAppendNote(const AppendNoteFields& fields);
std::optional<AppendNoteFields> ParseAppendNote(std::string_view text);

// The longest note there can be; a larger file named like a note is not read.
constexpr size_t kMaxAppendNoteBytes = 4096 + 128;

// Handles the note `name` in folder that a killed writer left: cuts its file back to the
// length before the append, but only when that is provably this program's unfinished
// append: a plain note of this user, naming a file inside folder (links resolved) that is
// still the same file (device and inode) with a length strictly between the two noted. The
// note is removed in every case; false when it could not be.
bool TakeBackAppend(const std::string& folder, const std::string& name);
