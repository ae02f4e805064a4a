#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// A large file read in parts side by side, one thread for each, each part starting at a
// line's start.

// The processors the program may run on (at least 1).
int UsableProcessors();

// Lowers the calling thread's priority a little: for a thread that works ahead of another, so
// that, woken, it does not take the processor of the one whose work it waits for.
void LowerThisThreadsPriority();

// How many threads a pass over a file of `size` bytes uses: one for each 2 MiB of it, at most
// one for each processor the program may use and at most eight. A machine shared with other
// work lends its processors in turns, so a pass spread over more threads than its size needs
// waits longer for its slowest one than it gains.
int ThreadsFor(long long size);

// How many parts a file of `size` bytes is read in: from 4 MiB on, four for each of its threads,
// so that a slow processor holds up little; a smaller file is read whole.
int PartsFor(long long size);

// The part of a file from `from` up to `to`; the last part's `to` is the largest offset, so
// that it reads on to the end should the file have grown since.
struct FilePart {
    long long from = 0;
    long long to = 0;
};

// A file to be read in parts side by side, opened once and split at lines: the first part
// from 0, each further one after the first line feed from its share of the file on, where there
// is one near it. The parts are read from the one open file (with pread).
class FileInParts {
public:
    FileInParts(const std::string& path, int parts);
    ~FileInParts();
    FileInParts(const FileInParts&) = delete;
    FileInParts& operator=(const FileInParts&) = delete;

    // False when the file cannot be opened (or is not a plain file).
    bool Opened() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    const std::vector<FilePart>& Split() const { return split_; }

private:
    std::string path_;
    int fd_ = -1;
    std::vector<FilePart> split_;
};

// Where a line starts in an open file after a line end (LF, CR LF or CR) from `from` on and
// before `until`; -1 when there is none there (or a read fails). Each part of a file looks in
// its own share only, so that one long line costs a look at each byte once.
long long NextLineStart(int fd, long long from, long long until);

// Calls read(index) for each part, on the calling thread and on threads of their own (at most
// `threads` in all, one for each processor the program may use and one for each part); returns
// when all are done. An exception from a read is thrown on from here once every part is read.
void ReadSideBySide(size_t parts, int threads, const std::function<void(size_t index)>& read);

// A scan in parts whose results count in the parts' order: scanLater(i) runs for each part
// after the first on a thread of its own while the calling thread runs scanFirst(); then, in
// order, takeLater(i) once part i is done, until scanFirst or a takeLater returns false. `done`
// is set then, for later parts that watch it to stop early; returns once every thread has
// ended. An exception from any of them ends the scan the same way and is thrown on.
void ScanPartsInOrder(size_t parts, const std::function<void(size_t index)>& scanLater,
                      const std::function<bool()>& scanFirst,
                      const std::function<bool(size_t index)>& takeLater, std::atomic<bool>& done);
