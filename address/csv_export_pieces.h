#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>

// The CSV export makes its lines on a thread of its own while the calling thread writes them,
// so that reading and formatting the records overlaps with the kernel's copying of the lines
// (and the disk's writing them back). The lines go over in pieces of whole blocks of records.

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

struct ExportPiece {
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

// Hands pieces from the thread that makes them to the one that writes them, in order, and
// back again to be filled anew: a few pieces in all, so the memory stays the same however
// long the file.
class ExportPieceLine {
public:
    ExportPieceLine();

    // For the maker: an empty piece, waiting until one is free; nullptr once stopped.
    ExportPiece* TakeEmpty();
    void GiveFull(ExportPiece* piece);
    // The writer stopped; the maker's next TakeEmpty returns nullptr, and Stopped() is true.
    void Stop();
    bool Stopped();

    // For the writer: the next full piece, waiting until it is made.
    ExportPiece* TakeFull();
    void GiveEmpty(ExportPiece* piece);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::array<ExportPiece, 2> pieces_;
    std::deque<ExportPiece*> empty_, full_;
    bool stopped_ = false;
};
