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

BatchResult AppendFromRecords(AddressFile& file, const NextRecord& next, const LineToFields& toFields,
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
    AddressFields fields;
    bool writing = true;
    LineRead read = LineRead::Line;
    while (writing && (read = next(line)) == LineRead::Line) {
        ++result.linesRead;
        if (toFields(line, fields)) writing = appender.Add(fields, result.linesRead);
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
