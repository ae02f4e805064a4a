#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>

// The CSV export reads and formats its records on two threads of its own while the calling
// thread writes the lines, so that reading and formatting overlap with the kernel's copying of
// the lines (and the disk's writing them back). The lines go over in numbered pieces of whole
// blocks of records.

// The lines of a piece, which the line writer writes into directly.
class LineBuffer {
public:
    // Room for at least bytes more; returns where they go.
    char* Room(size_t bytes)
    {
        if (capacity_ - size_ < bytes) Grow(bytes);
        return bytes_.get() + size_;
    }
    // Takes what was written up to end (at most the room asked for) into the buffer.
    void Keep(const char* end) { size_ = static_cast<size_t>(end - bytes_.get()); }
    void Append(std::string_view bytes);
    std::string_view Bytes() const { return {bytes_.get(), size_}; }
    void Clear() { size_ = 0; }

private:
    void Grow(size_t bytes);
    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Pieces lie a cache line apart, so that two threads filling neighbours never share a line.
struct alignas(64) ExportPiece {
    LineBuffer lines;
    std::int64_t records = 0;       // lines in it
    std::int32_t lastLive = 0;      // the last live record in it (0: none)
    std::int32_t lastExamined = 0;  // the last record it looked at (0: none)
    bool last = false;              // the reading ended after it
    bool readFailed = false;        // ... because a read failed

    void Clear()
    {
        lines.Clear();
        records = 0;
        lastLive = lastExamined = 0;
        last = readFailed = false;
    }
};

// Hands the pieces, numbered in the order of the records, from the threads that make them to
// the thread that writes them, in that order, and back again to be filled anew. A maker takes
// the next number when it is free, so a slow piece holds up only itself; at most kPieces are
// made or waiting at a time, so the memory stays the same however long the file.
class ExportPieceRing {
public:
    static constexpr int kPieces = 4;

    // For a maker: the piece to fill and its number, waiting until its place is free; nullptr
    // once stopped.
    ExportPiece* Claim(std::int64_t& number);
    void Filled(std::int64_t number);
    bool Stopped();

    // For the writer: the next piece in order, waiting until it is made (nullptr when a maker
    // failed); then its place back.
    ExportPiece* Next();
    void Release();
    // The writer stopped: Claim returns nullptr from now on.
    void Stop();

    // A maker failed with an exception: the export stops, and the writer's thread throws it.
    void Fail(std::exception_ptr error);
    std::exception_ptr Error();

private:
    std::mutex mutex_;
    std::condition_variable placeFreed_;   // makers wait on it
    std::condition_variable pieceFilled_;  // the writer waits on it
    std::array<ExportPiece, kPieces> pieces_;
    std::array<bool, kPieces> filled_{};
    std::int64_t claimed_ = 0;   // numbers handed to makers
    std::int64_t released_ = 0;  // pieces written and given back
    bool stopped_ = false;
    std::exception_ptr error_;
};
