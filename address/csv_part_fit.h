#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "address/csv_fit_check.h"
#include "address/csv_record_mapper.h"
#include "address/csv_records.h"
#include "core/file_parts.h"

// What the fit check finds in the records of a part of a file, its lines counted from 1 in
// the part. The parts' findings are joined in the file's order into those of the whole file.
class CsvPartFit {
public:
    // fileStart: the part starts the file, where a header row and a byte order mark may be.
    CsvPartFit(CsvEncoding encoding, const CsvLayout* layout, bool fileStart);

    // Every record of the part, in order; the reader gives the record's first line.
    void Take(std::string_view record, const CsvRecordReader& reader);
    // Sets the reader up for Take: it finds the values' lengths as it reads.
    void Prepare(CsvRecordReader& reader) const
    {
        if (byLengths_) reader.KeepPlainLengths();
    }
    // After the part's last record: how its reading ended.
    void End(const CsvRecordReader& reader, LineRead last);
    // Reads the whole part.
    void Read(CsvRecordReader& reader);

    bool ReadFailed() const { return readFailed_; }
    void SetReadFailed() { readFailed_ = true; }
    // The part's last record goes on in the next part.
    bool Cut() const { return cut_; }
    // The records of a later part after these.
    void Join(CsvPartFit& later);
    CsvFitCheck Result() const;

private:
    // A record of a CP932 file in the own columns whose values all fit, told from the lengths
    // alone; false when the values must be taken out to tell.
    bool TakeFitting(std::string_view record, const CsvRecordReader& reader);

    RecordMapper mapper_;
    // Read as they stand (CP932, the own columns), past the first record of the file: the
    // values' lengths tell whether they fit.
    bool byLengths_ = false;
    bool firstPending_ = true;
    RawFieldViews values_;
    bool readFailed_ = false;
    bool cut_ = false;
    std::int64_t lines_ = 0, records_ = 0, withValues_ = 0, overlong_ = 0;
    // The first overlong values: the line and what is shown after its number.
    std::vector<std::pair<std::int64_t, std::string>> shown_;
};

// Reads a part of a file, the one at `index` in the file's order, into a fit of its own.
CsvPartFit FitOfPart(const FileInParts& file, CsvEncoding encoding, const CsvLayout* layout, size_t index,
                     const FilePart& part);

// The findings of a file read in the parts of split, where fits[i] holds part i's. The part
// after one whose last record goes on (a quoted value over line ends) does not start at a
// record's start: readAgain(index, part) reads the two again as one part, until a part ends
// at a record's end.
CsvFitCheck JoinPartFits(std::vector<FilePart> split, std::vector<CsvPartFit> fits,
                         const std::function<CsvPartFit(size_t index, const FilePart& part)>& readAgain);
