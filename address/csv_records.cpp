/*
 * Gathers lines into CSV records: a line that leaves no quote open goes out as lines_ gave it,
 * while one that ends inside quotes is copied to joined_ and grows there line by line.
 */
#include "address/csv_records.h"

#include "address/csv_line.h"

LineRead CsvRecordReader::Next(std::string_view& record)
{
    firstLine_ = nextLine_;
    lengthsKnown_ = false;
    const LineRead first = lines_.Next(record);
    if (first != LineRead::Line) return first;
    if (see_) see_(record);
    ++nextLine_;
    // A quote cannot open inside a line without one, so most lines need no more look.
    if (record.find('"') == std::string_view::npos) return LineRead::Line;
    if (keepLengths_ && (lengthsKnown_ = PlainValueLengths(record, lengths_))) return LineRead::Line;
    if (!EndsInsideQuotes(record)) return LineRead::Line;
    joined_.assign(record);
    std::string_view line;
    for (int joined = 1; joined < kMaxJoinedLines && EndsInsideQuotes(joined_); ++joined) {
        const LineRead read = lines_.Next(line);
        if (read == LineRead::Error) return read;
        if (read == LineRead::End) {
            cut_ = true;
            break;
        }
        if (see_) see_(line);
        ++nextLine_;
        joined_ += ' ';
        joined_.append(line);
    }
    record = joined_;
    return LineRead::Line;
}

void OpenCsvPart(std::optional<CsvRecordReader>& reader, const FileInParts& file, const FilePart& part)
{
    if (file.Split().size() == 1)
        reader.emplace(file.Path());
    else
        reader.emplace(file.Fd(), part.from, part.to);
}
