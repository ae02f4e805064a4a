#include "address/csv_records.h"

#include "address/csv_line.h"

LineRead CsvRecordReader::Next(std::string_view& record)
{
    firstLine_ = nextLine_;
    const LineRead first = lines_.Next(record);
    if (first != LineRead::Line) return first;
    ++nextLine_;
    // A quote cannot open inside a line without one, so most lines need no more look.
    if (record.find('"') == std::string_view::npos || !EndsInsideQuotes(record)) return LineRead::Line;
    joined_.assign(record);
    std::string_view line;
    for (int joined = 1; joined < kMaxJoinedLines && EndsInsideQuotes(joined_); ++joined) {
        const LineRead read = lines_.Next(line);
        if (read == LineRead::Error) return read;
        if (read == LineRead::End) {
            cut_ = true;
            break;
        }
        ++nextLine_;
        joined_ += ' ';
        joined_.append(line);
    }
    record = joined_;
    return LineRead::Line;
}
