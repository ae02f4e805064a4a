#include "address/csv_records.h"

#include "address/csv_line.h"

LineRead CsvRecordReader::Next(std::string_view& record)
{
    const LineRead first = NextLine(record);
    if (first != LineRead::Line) return first;
    // A quote cannot open inside a line without one, so most lines need no more look.
    if (record.find('"') == std::string_view::npos || !EndsInsideQuotes(record)) return LineRead::Line;
    return JoinLines(record);
}

LineRead CsvRecordReader::NextLine(std::string_view& line)
{
    firstLine_ = nextLine_;
    const LineRead read = lines_.Next(line);
    if (read == LineRead::Line) ++nextLine_;
    return read;
}

LineRead CsvRecordReader::JoinLines(std::string_view& record)
{
    joined_.assign(record);
    std::string_view line;
    for (int joined = 1; joined < kMaxJoinedLines && EndsInsideQuotes(joined_); ++joined) {
        const LineRead read = lines_.Next(line);
        if (read == LineRead::Error) return read;
        if (read == LineRead::End) break;
        ++nextLine_;
        joined_ += ' ';
        joined_.append(line);
    }
    record = joined_;
    return LineRead::Line;
}
