#include "address/append_from_lines.h"

#include "address/record_appender.h"
#include "core/line_file.h"

BatchResult AppendFromLines(AddressFile& file, const std::string& path, const LineToFields& toFields,
                            const ProgressFunction& progress)
{
    LineReader reader(path);
    if (!reader.IsOpen()) {
        BatchResult result;
        result.opened = false;
        return result;
    }
    return AppendFromRecords(
        file, [&reader](std::string_view& line) { return reader.Next(line); }, toFields, progress);
}

namespace {

// Appends the record add(record, appender, line) makes of each record next gives, as long
// as add returns true (false once a write failed).
template <typename Add>
BatchResult AppendEach(AddressFile& file, const NextRecord& next, const ProgressFunction& progress, Add&& add)
{
    BatchResult result;
    if (!file.IsOpen()) {
        result.opened = false;
        return result;
    }
    RecordAppender appender(file);
    ProgressThrottle report(progress);
    std::string_view line;
    bool writing = true;
    LineRead read = LineRead::Line;
    while (writing && (read = next(line)) == LineRead::Line) {
        ++result.linesRead;
        writing = add(line, appender, result.linesRead);
        if (writing && !report(result.linesRead)) result.stopped = true;
        if (result.stopped) break;
    }
    if (writing) writing = appender.Flush();
    result.writeFailed = !writing;
    result.readFailed = read == LineRead::Error;
    result.records = appender.Appended();
    result.lastLineStored = appender.LastLineAppended();
    result.lastExamined = file.RecordCount();
    return result;
}

}  // namespace

BatchResult AppendFromRecords(AddressFile& file, const NextRecord& next, const LineToFields& toFields,
                              const ProgressFunction& progress)
{
    AddressFields fields;
    return AppendEach(file, next, progress,
                      [&](std::string_view line, RecordAppender& appender, std::int64_t number) {
                          return !toFields(line, fields) || appender.Add(fields, number);
                      });
}

BatchResult AppendFromRecords(AddressFile& file, const NextRecord& next, const RecordToValues& toValues,
                              const ProgressFunction& progress)
{
    RawFieldViews values;
    return AppendEach(file, next, progress,
                      [&](std::string_view line, RecordAppender& appender, std::int64_t number) {
                          return !toValues(line, values) || appender.Add(values, number);
                      });
}
