#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/piece_ring.h"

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

// The pieces go from the threads that make them to the thread that writes them in the order
// of their records; at most this many are made or waiting at a time.
inline constexpr size_t kExportPieces = 4;
using ExportPieceRing = PieceRing<ExportPiece>;
