#pragma once

#include <cstddef>

// A whole plain file mapped into memory under a read lease, so that its bytes are read
// without being copied. The lease has the kernel tell the process before anyone opens the
// file for writing or truncates it; the process then copies the mapped bytes into memory of
// its own at the same address, and lets the writer go on. So the bytes stay those of the file
// as it was mapped, whatever happens to the file afterwards.
struct LeasedMapping {
    const char* data = nullptr;
    size_t size = 0;
    int slot = -1;
};

enum class MapResult {
    Mapped,
    NotMapped,   // no lease or no mapping to be had here: read the file instead
    ReadFailed,  // reading the file failed
};

// Maps the file open for reading at fd, which the mapping then owns (and closes) when Mapped.
// Files on file systems other than the local ones the lease is known to hold on, files of
// other users, files open for writing and files under minBytes are not mapped.
MapResult MapLeased(int fd, size_t minBytes, LeasedMapping& mapping);
// Unmaps a Mapped file and closes its descriptor.
void Unmap(const LeasedMapping& mapping);
// True once the mapping met a page the file had lost all the same (FileWindow::Cut): its bytes
// are zeros since, not the file's.
bool LostPages(const LeasedMapping& mapping);
