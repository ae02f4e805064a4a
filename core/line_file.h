#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/append_note.h"
#include "core/file_result.h"
#include "core/write_target.h"

// Text files of the program: Shift-JIS lines ended by CR LF. Readers also accept LF alone,
// CR alone and a last line without a line end. Texts in memory are UTF-8.

bool FileExists(const std::string& path);
// Length in bytes, or -1 when the file cannot be looked up.
long long FileSize(const std::string& path);

// Readers open plain files only; a directory, pipe or device reads as a missing file.
// nullopt also when a read fails: a part of a file is never given out as the whole.
std::optional<std::string> ReadFileBytes(const std::string& path);
// The first lines of a plain file, at most maxBytes of it and ending at a line end when the
// file is longer: for readers of small tables, whose values all lie at the start, so that a
// huge file costs nothing. nullopt when the file cannot be opened or read.
std::optional<std::string> ReadFileHead(const std::string& path, size_t maxBytes);

// Finds the line ends of a text: the next CR and the next LF are each looked up with memchr
// and kept until the reading position passes them, so every byte is looked at about twice
// however long the lines are.
class LineEndFinder {
public:
    // The position of the first CR or LF at or after from in bytes, or bytes.size().
    // Calls must give the same bytes (or the same bytes with more appended) and a growing from.
    size_t Next(std::string_view bytes, size_t from);
    void Forget() { *this = {}; }

private:
    // The line ends among the valid_ (at most 64) bytes from base_: bit i stands for byte
    // base_ + i. Lines are short, so one look at 64 bytes finds the ends of several.
    size_t base_ = 0;
    size_t valid_ = 0;
    std::uint64_t ends_ = 0;
};

// Opens a plain file for reading (never waiting on a pipe); -1 for anything else. size is its
// length at the open.
int OpenPlainFile(const std::string& path, long long& size);
// Reads from fd until out is full or the file ends; the bytes read, or -1 when a read fails.
ssize_t ReadUpTo(int fd, char* out, size_t size);

// The number of CR and LF bytes in bytes: at least the number of its lines less one.
size_t LineEndBytesIn(std::string_view bytes);

enum class LineRead { Line, End, Error };

// Streams the raw (undecoded) lines of a file in large blocks. A read that fails ends the
// reading with LineRead::Error; the line it cut is not given out.
class LineReader {
public:
    explicit LineReader(const std::string& path);
    // The lines of the bytes from `from` up to `to` only (a part of a file that starts at a
    // line's start), so that parts of one file can be read side by side.
    LineReader(const std::string& path, long long from, long long to);
    // The same from a file the caller holds open (and keeps open while this reads), read with
    // pread: several readers share one open file, each its own part.
    LineReader(int fd, long long from, long long to);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The next line without its line end. The view stays valid until the next call.
    LineRead Next(std::string_view& line);
    LineRead Next(std::string& line);

private:
    // Reads the next block after what the buffer holds; false at the end or on an error.
    bool Fill();
    int fd_ = -1;
    size_t blockSize_ = 0;  // at most kBlockSize; less for a small file
    std::unique_ptr<char[]> buffer_;
    size_t capacity_ = 0;
    size_t begin_ = 0;  // the next line starts here
    size_t end_ = 0;    // the bytes read end here
    LineEndFinder ends_;
    long long left_ = -1;  // bytes of the part still to read; -1 for a whole file
    long long at_ = -1;    // where the next pread reads; -1: read on from the file's position
    bool ownsFd_ = true;
    bool atEnd_ = false;
    bool failed_ = false;
};

// Splits raw bytes into lines at CR LF, LF or CR; a final line end adds no empty line.
std::vector<std::string> SplitLines(std::string_view bytes);

// Calls visit(std::string_view line) for every line as SplitLines cuts them, without copying.
template <typename Visit>
void ForEachLine(std::string_view bytes, Visit&& visit)
{
    LineEndFinder ends;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = ends.Next(bytes, start);
        visit(bytes.substr(start, end - start));
        if (end == bytes.size()) return;
        start = end + 1;
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
    }
}

// The lines of a text that are not empty (those ForEachLine gives, less the empty ones),
// given out a batch at a time: the line ends of 64 bytes are found at once, and no call is
// made per line.
class NonEmptyLineFinder {
public:
    explicit NonEmptyLineFinder(std::string_view bytes) : bytes_(bytes) {}
    // Puts the next lines into out, at most room of them (room is at least 64); returns how
    // many, 0 at the end.
    size_t Next(std::string_view* out, size_t room);

private:
    std::string_view bytes_;
    size_t next_ = 0;  // the next chunk of 64 bytes begins here
    // The chunks' edges (bit i: a line starts or ends at byte i) and how many, found up to 16
    // chunks ahead at once.
    std::uint64_t ahead_[16] = {};
    std::uint8_t aheadCounts_[16] = {};
    size_t aheadUsed_ = 0, aheadFound_ = 0;
    std::uint64_t endBefore_ = 1;  // whether the byte before the chunks found ends a line (or there is none)
    bool inLine_ = false;
    size_t lineStart_ = 0;
};

// Calls visit(std::string_view line) for every line that is not empty, as ForEachLine would.
template <typename Visit>
void ForEachNonEmptyLine(std::string_view bytes, Visit&& visit)
{
    NonEmptyLineFinder finder(bytes);
    std::string_view lines[256];
    while (const size_t n = finder.Next(lines, std::size(lines)))
        for (size_t i = 0; i < n; ++i) visit(lines[i]);
}

// Reads at most maxLines decoded lines; nullopt when the file cannot be opened or a read
// fails.
std::optional<std::vector<std::string>> ReadLines(const std::string& path, size_t maxLines = SIZE_MAX);

// The lines encoded to CP932, each followed by CR LF.
std::string EncodeLines(const std::vector<std::string>& lines);

// Writes a whole file through a temporary file beside it that is synced and renamed over
// the old one (the directory synced after): on failure the old file is left as it was. The
// file keeps its mode, a symlink is rewritten at its target, and a target outside the
// working directory is refused.
FileResult WriteFileAtomic(const std::string& path, std::string_view bytes);
// The same for a file made piece by piece: produce(write) calls write(bytes) for every piece in
// order, and returns false when one returned false (then the old file is left as it was).
using WritePieces = std::function<bool(const std::function<bool(std::string_view)>& write)>;
FileResult WriteFileAtomic(const std::string& path, const WritePieces& produce);
FileResult WriteLinesAtomic(const std::string& path, const std::vector<std::string>& lines);

// Appends bytes (created when missing) in one write and syncs them. Unless place allows
// another, the file must lie inside the working directory.
FileResult AppendBytes(const std::string& path, std::string_view bytes,
                       WritePlace place = WritePlace::WorkingDirectory);
FileResult AppendLines(const std::string& path, const std::vector<std::string>& lines);

// One append made of many writes (the output of a batch job): the file (created when
// missing) is opened once and synced once, at Finish(), instead of at every write. A write
// that fails is taken back, so the file holds what was written before it; a sync that fails
// takes back the whole append. An append cut short by a kill is taken back to the file's old
// length at the next start. The same place rule as AppendBytes.
class AppendSession {
public:
    explicit AppendSession(const std::string& path, WritePlace place = WritePlace::WorkingDirectory);
    // Finishes the append when Finish() was not called.
    ~AppendSession();
    AppendSession(const AppendSession&) = delete;
    AppendSession& operator=(const AppendSession&) = delete;

    // Whether the file is open; the error otherwise.
    const FileResult& Opened() const { return opened_; }
    // The file's length before the append.
    long long LengthBefore() const { return before_; }
    // False when the file is not open, or this or an earlier write failed.
    bool Write(std::string_view bytes);
    // Why a write failed.
    const FileResult& WriteError() const { return writeError_; }
    // Syncs what was written and closes the file; not ok when the sync or the close failed
    // (then the file is back at its old length).
    FileResult Finish();

private:
    std::string path_;    // as the caller named it, for messages
    std::string target_;  // where the bytes go
    FileResult opened_;
    FileResult writeError_;
    int fd_ = -1;
    long long before_ = 0;
    long long length_ = 0;   // the length so far
    long long started_ = 0;  // the disk has been asked to write up to here
    bool created_ = false;
    AppendNote note_;  // of the append in progress, once it crossed a page
};

// Deletes a file; a missing file is not an error.
FileResult RemoveFile(const std::string& path);
