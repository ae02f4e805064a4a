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

// Appends a record for each record next gives that toValues(record, values) turns into
// values (Values: AddressFields or RawFieldViews).
template <typename Values, typename ToValues>
BatchResult AppendEach(AddressFile& file, const NextRecord& next, const ToValues& toValues,
                       const ProgressFunction& progress)
{
    BatchResult result;
    if (!file.IsOpen()) {
        result.opened = false;
        return result;
    }
    RecordAppender appender(file);
    ProgressThrottle report(progress);
    std::string_view line;
    Values values;
    bool writing = true;
    LineRead read = LineRead::Line;
    while (writing && (read = next(line)) == LineRead::Line) {
        ++result.linesRead;
        if (toValues(line, values)) writing = appender.Add(values, result.linesRead);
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
    return AppendEach<AddressFields>(file, next, toFields, progress);
}

BatchResult AppendFromRecords(AddressFile& file, const NextRecord& next, const RecordToValues& toValues,
                              const ProgressFunction& progress)
{
    return AppendEach<RawFieldViews>(file, next, toValues, progress);
}
