#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_bytes.h"
#include "core/large_memory.h"

// A list of schedule records in the order the review window shows them. Records read from
// the file stay the file's own CP932 bytes, viewed in the loaded file; only records typed
// in the window are held as UTF-8 text. So a large file is held once, a rewrite writes the
// unchanged records byte for byte, and a record is decoded only when it is looked at.
class ScheduleList {
public:
    ScheduleList() = default;
    // A list of typed texts.
    explicit ScheduleList(const std::vector<std::string>& texts);

    size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    // The record of a row as UTF-8 text.
    std::string Text(size_t row) const;
    std::vector<std::string> Texts() const;
    // The texts typed in the window: the only records that can hold characters CP932 cannot store.
    std::vector<std::string> TypedTexts() const;
    // Appends the record's CP932 bytes to out.
    void AppendCp932(size_t row, std::string& out) const;
    // Appends the CP932 bytes of the rows from `row` on, each but an empty one followed by a
    // line end, until out holds `limit` bytes or more or the list ends; returns the next row.
    size_t AppendLinesCp932(size_t row, std::string& out, size_t limit) const;
    // An upper bound of the bytes AppendCp932 gives for the whole list.
    size_t Cp932SizeBound() const;

    // Appends a typed text.
    void push_back(std::string_view text);
    // Appends a record of the file that bytes points into; the list keeps the file.
    void AddFromFile(std::string_view bytes, const std::shared_ptr<const ::FileBytes>& file)
    {
        // Inline: a load adds every line of the file here.
        if (file_ == file && FitsARecord(bytes, *file))
            records_.push_back(InFile(bytes, *file));
        else
            AddFromOtherFile(bytes, file);
    }
    // Appends a record of CP932 bytes, copied.
    void AddCp932(std::string_view bytes);
    // Puts a typed text or a copy of CP932 bytes at its sorted place (after equal ones);
    // returns its row.
    size_t InsertSorted(std::string_view text);
    size_t InsertSortedCp932(std::string_view bytes);
    // Removes a row; a row that is not there is left alone.
    void Remove(size_t row);
    // Removes every record whose text meets the condition.
    template <typename Condition>
    void RemoveIf(Condition&& condition)
    {
        std::erase_if(records_, [&](const Record& record) { return condition(TextOf(record)); });
    }

    // Sorts by text (the order of first dates); equal texts keep their order.
    void Sort();
    // The CP932 bytes of the records read from the file; empty for typed ones.
    std::string_view FileBytes(size_t row) const;
    // Makes room for this many records.
    void Reserve(size_t records) { records_.reserve(records); }

private:
    // Eight bytes a record, so that a list of a million records stays small next to the file.
    enum Kind : std::uint32_t { kInFile, kOwnedCp932, kTyped };
    struct Record {
        std::uint32_t at;         // the offset in the file, or the index in owned_
        std::uint32_t size : 30;  // the bytes in the file
        std::uint32_t kind : 2;
    };
    // A record beyond what eight bytes can point at (past 4 GB, or a line of a gigabyte) is copied.
    static bool FitsARecord(std::string_view bytes, const ::FileBytes& file)
    {
        return static_cast<size_t>(bytes.data() - file.data()) <= UINT32_MAX && bytes.size() < (1u << 30);
    }
    static Record InFile(std::string_view bytes, const ::FileBytes& file)
    {
        return {static_cast<std::uint32_t>(bytes.data() - file.data()),
                static_cast<std::uint32_t>(bytes.size()), kInFile};
    }
    void AddFromOtherFile(std::string_view bytes, const std::shared_ptr<const ::FileBytes>& file);
    std::string_view Bytes(const Record& record) const;
    std::string TextOf(const Record& record) const;
    bool Less(const Record& a, const Record& b) const;
    Record Own(std::string_view bytes, Kind kind);
    size_t InsertAtSortedPlace(const Record& record);

    std::vector<Record, LargeAllocator<Record>> records_;
    // What the records point into: the file the list was read from, and the records
    // added since (a deque never moves the strings it holds).
    std::shared_ptr<const ::FileBytes> file_;
    std::shared_ptr<std::deque<std::string>> owned_;
};
