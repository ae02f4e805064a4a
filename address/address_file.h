#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "address/address_record.h"
#include "core/file_result.h"
#include "core/file_window.h"

// JYUSHO.DAT: 512-byte records numbered from 1 by their position, opened once while the
// address book is open and read and written at offsets. A tail shorter than a record is
// not counted; the next appended record is written over it.
class AddressFile {
public:
    AddressFile() = default;
    ~AddressFile();
    AddressFile(const AddressFile&) = delete;
    AddressFile& operator=(const AddressFile&) = delete;

    // Opens the file for reading and writing, creating it empty when missing; a file that
    // can only be read is opened for reading (writes then fail).
    FileResult Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

    // Length in bytes, -1 when not open.
    long long Length() const;
    std::int32_t RecordCount() const;
    // Record n exists when its first byte lies inside the file.
    bool Exists(std::int64_t n) const;

    // A whole record, or nothing when n < 1, the record is cut short or the read fails.
    std::optional<AddressRecord> ReadRecord(std::int64_t n) const;
    // Replaces record n (n <= RecordCount) or appends it (n = RecordCount + 1); any other n
    // writes nothing and fails.
    bool WriteRecord(std::int64_t n, const AddressRecord& record);
    // Sets the deletion mark of a stored record; the other 511 bytes stay.
    bool MarkDeleted(std::int64_t n);

    // Up to maxRecords whole records from record first on, into out; returns how many were
    // read (0 at the end), or -1 when the read fails.
    int ReadRecords(std::int64_t first, int maxRecords, std::string& out) const;
    // The same into a buffer of at least maxRecords records.
    int ReadRecordsInto(std::int64_t first, int maxRecords, char* out) const;
    // Maps, read-only, up to maxRecords whole records from record first on, with the bytes
    // before them back to the last window boundary (FileWindow::kAlignment); false when the
    // file cannot be mapped. The window is empty when no whole record is left from first on.
    bool MapRecords(std::int64_t first, int maxRecords, FileWindow& window) const;
    // Rewrites whole records in place from record first on; synced unless a batch job that
    // calls Sync() at its end says otherwise.
    bool WriteRecords(std::int64_t first, std::string_view records, bool sync = true);
    // Appends whole records after the last full one; returns how many were written whole
    // (and, with sync, are on the disk).
    std::int64_t AppendRecords(std::string_view records, bool sync = true);
    // Puts what was written on the disk.
    bool Sync();
    // Cuts the file back to its first count records (a batch append taken back).
    bool CutToRecords(std::int64_t count);

    // True when path names this very file (so it must not be read or written as a CSV).
    bool IsSameFile(const std::string& path) const;
    // Opens the file again when its name no longer leads to the open file (it was deleted).
    FileResult ReopenIfRemoved();

private:
    // Lets the disk begin writing what a batch job wrote and has not synced yet.
    void NoteUnsynced(long long from, long long to);
    long long unsyncedFrom_ = -1;  // start of what is written and not yet handed to the disk
    bool WriteAt(long long offset, std::string_view bytes, size_t& written);

    int fd_ = -1;
    std::string path_;  // absolute, so a change of directory does not matter
};
