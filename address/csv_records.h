#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "address/address_record.h"
#include "core/file_parts.h"
#include "core/line_file.h"

// Streams the records of a CSV file: a line, or several when a quoted value goes on over
// line ends (a cell with Alt+Enter in a spreadsheet). Each line end inside a value becomes
// a blank, since the address book's fields are one line each.
class CsvRecordReader {
public:
    explicit CsvRecordReader(const std::string& path) : lines_(path) {}
    // The records of a part of the file only (see LineReader), which must start at a record's
    // start.
    CsvRecordReader(const std::string& path, long long from, long long to) : lines_(path, from, to) {}
    // The same from a file the caller holds open (see LineReader).
    CsvRecordReader(int fd, long long from, long long to) : lines_(fd, from, to) {}

    bool IsOpen() const { return lines_.IsOpen(); }
    // Calls see(line) for each line as it is read, before the record it is part of is given
    // out: for a check of the lines made in the same reading.
    void SeeEachLine(std::function<void(std::string_view line)> see) { see_ = std::move(see); }
    // Finds the lengths of a record's values (PlainValueLengths) where it looks at the record's
    // quotes anyway, for a reader that needs no more of the values; see PlainLengths.
    void KeepPlainLengths(bool keep = true) { keepLengths_ = keep; }
    // The lengths for the record last given out, when they were found; nullptr otherwise.
    const std::array<std::uint32_t, kAddressFieldCount>* PlainLengths() const
    {
        return lengthsKnown_ ? &lengths_ : nullptr;
    }
    // The view stays valid until the next call.
    LineRead Next(std::string_view& record);
    // The line of the file the last record started on, counted from 1.
    std::int64_t FirstLine() const { return firstLine_; }
    // The lines read so far.
    std::int64_t LinesRead() const { return nextLine_ - 1; }
    // The last record ended inside a quoted value because the part ended: in the whole file
    // it would go on, so the next part does not start at a record's start.
    bool CutByTheEnd() const { return cut_; }

private:
    // A quote left open by mistake takes in at most this many lines, so that one stray quote
    // cannot swallow the rest of the file.
    static constexpr int kMaxJoinedLines = 20;
    LineReader lines_;
    std::function<void(std::string_view)> see_;
    bool keepLengths_ = false, lengthsKnown_ = false;
    std::array<std::uint32_t, kAddressFieldCount> lengths_{};
    std::string joined_;
    std::int64_t nextLine_ = 1;
    std::int64_t firstLine_ = 0;
    bool cut_ = false;
};

// Opens the reader of a part of a file read in parts: the whole file where it is read in one
// part, the part read from the file's one open descriptor otherwise.
void OpenCsvPart(std::optional<CsvRecordReader>& reader, const FileInParts& file, const FilePart& part);
