#include "address/csv_export.h"

#include "address/csv_line.h"
#include "address/record_blocks.h"
#include "core/cp932.h"
#include "core/line_file.h"

namespace {

// 256 KiB: the block stays in the processor's cache until the kernel has copied it.
constexpr size_t kFlushBytes = 256 << 10;

}  // namespace

BatchResult ExportCsv(const AddressFile& file, const std::string& csvPath, int csvMode,
                      const ProgressFunction& progress, CsvEncoding encoding)
{
    BatchResult result;
    // The user picks the CSV file in the conversion window's own file browser, so it may lie
    // in any folder. The whole export is one append, synced once at its end.
    AppendSession csv(csvPath, WritePlace::Anywhere);
    if (!csv.Opened().ok) {
        result.opened = false;
        return result;
    }
    const bool utf8 = encoding != CsvEncoding::Cp932;
    if (encoding == CsvEncoding::Utf8WithBom && csv.LengthBefore() == 0 && !csv.Write(kUtf8Bom)) {
        result.writeFailed = true;
        return result;
    }
    std::string line;
    ProgressThrottle report(progress);
    RecordBlocks blocks(file, 1);
    std::string out;
    std::int64_t pending = 0;  // lines in out
    const auto flush = [&] {
        if (!out.empty() && !csv.Write(out)) return false;
        result.records += pending;
        pending = 0;
        out.clear();
        return true;
    };
    ContinuedValueStore joined;
    while (blocks.Next()) {
        for (int i = 0; i < blocks.Count(); ++i) {
            const std::string_view record = blocks.Record(i);
            if (!IsLive(record)) continue;
            if (utf8) {
                line.clear();
                AppendCsvLine(RawFieldsOf(record, joined), csvMode, line);
                out += DecodeCp932(line);
            } else {
                AppendCsvLine(RawFieldsOf(record, joined), csvMode, out);
            }
            out += "\r\n";
            ++pending;
            result.lastLive = static_cast<std::int32_t>(blocks.First() + i);
        }
        result.lastExamined = static_cast<std::int32_t>(blocks.First() + blocks.Count() - 1);
        if (out.size() >= kFlushBytes && !flush()) break;
        if (!report(result.lastExamined)) {
            result.stopped = true;
            break;
        }
    }
    result.readFailed = blocks.Failed();
    result.writeFailed = !flush();
    // A sync that fails takes the whole export back.
    if (!csv.Finish().ok) {
        result.writeFailed = true;
        result.records = 0;
    }
    return result;
}
