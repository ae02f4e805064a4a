#include "address/csv_export.h"

#include <algorithm>
#include <memory>

#include "address/record_blocks.h"
#include "address/record_csv_line.h"
#include "core/cp932.h"
#include "core/line_file.h"

namespace {

// 256 KiB: the block stays in the processor's cache until the kernel has copied it.
constexpr size_t kFlushBytes = 256 << 10;

// The lines waiting to be written, which the line writer writes into directly.
class LineBuffer {
public:
    // Room for at least bytes more; returns where they go.
    char* Room(size_t bytes)
    {
        if (capacity_ - size_ < bytes) {
            capacity_ = std::max(2 * capacity_, size_ + bytes);
            auto grown = std::make_unique_for_overwrite<char[]>(capacity_);
            std::copy_n(bytes_.get(), size_, grown.get());
            bytes_ = std::move(grown);
        }
        return bytes_.get() + size_;
    }
    // Takes what was written up to end into the buffer.
    void Keep(const char* end) { size_ = static_cast<size_t>(end - bytes_.get()); }
    void Append(std::string_view bytes) { Keep(std::copy(bytes.begin(), bytes.end(), Room(bytes.size()))); }
    std::string_view Bytes() const { return {bytes_.get(), size_}; }
    void Clear() { size_ = 0; }

private:
    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

char* EndLine(char* end)
{
    *end++ = '\r';
    *end++ = '\n';
    return end;
}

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
    const RecordCsvWriter writer(csvMode);
    constexpr size_t kLineRoom = RecordCsvWriter::kLineRoom + 2;  // with the line end
    ProgressThrottle report(progress);
    RecordBlocks blocks(file, 1);
    LineBuffer out;
    std::unique_ptr<char[]> line = utf8 ? std::make_unique_for_overwrite<char[]>(kLineRoom) : nullptr;
    std::int64_t pending = 0;  // lines in out
    const auto flush = [&] {
        if (!out.Bytes().empty() && !csv.Write(out.Bytes())) return false;
        result.records += pending;
        pending = 0;
        out.Clear();
        return true;
    };
    while (blocks.Next()) {
        for (int i = 0; i < blocks.Count(); ++i) {
            const char* record = blocks.Record(i).data();
            if (!IsLive(blocks.Record(i))) continue;
            if (utf8) {
                // Decoded line by line, as a reader decodes them.
                const char* end = writer.Write(record, line.get());
                out.Append(DecodeCp932({line.get(), static_cast<size_t>(end - line.get())}));
                out.Append("\r\n");
            } else {
                out.Keep(EndLine(writer.Write(record, out.Room(kLineRoom))));
            }
            ++pending;
            result.lastLive = static_cast<std::int32_t>(blocks.First() + i);
        }
        result.lastExamined = static_cast<std::int32_t>(blocks.First() + blocks.Count() - 1);
        if (out.Bytes().size() >= kFlushBytes && !flush()) break;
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
