#include "address/csv_export.h"

#include <memory>
#include <thread>

#include "address/csv_export_pieces.h"
#include "address/record_blocks.h"
#include "address/record_csv_line.h"
#include "core/cp932.h"
#include "core/line_file.h"

namespace {

// 256 KiB: a piece stays in the processor's cache until the kernel has copied it.
constexpr size_t kFlushBytes = 256 << 10;

char* EndLine(char* end)
{
    *end++ = '\r';
    *end++ = '\n';
    return end;
}

// Formats the lines of a block's live records into the piece.
void FormatBlock(const RecordBlocks& blocks, const RecordCsvWriter& writer, bool utf8, ExportPiece& piece)
{
    constexpr size_t kLineRoom = RecordCsvWriter::kLineRoom + 2;  // with the line end
    char line[kLineRoom];
    for (int i = 0; i < blocks.Count(); ++i) {
        const std::string_view record = blocks.Record(i);
        if (!IsLive(record)) continue;
        if (utf8) {
            // Decoded line by line, as a reader decodes them.
            const char* end = writer.Write(record.data(), line);
            piece.lines.Append(DecodeCp932({line, static_cast<size_t>(end - line)}));
            piece.lines.Append("\r\n");
        } else {
            piece.lines.Keep(EndLine(writer.Write(record.data(), piece.lines.Room(kLineRoom))));
        }
        ++piece.records;
        piece.lastLive = static_cast<std::int32_t>(blocks.First() + i);
    }
    piece.lastExamined = static_cast<std::int32_t>(blocks.First() + blocks.Count() - 1);
}

// The formatting thread: reads the records block by block and hands on their lines in pieces
// of about kFlushBytes, the last one marked, until the reading ends or the writer stops.
void MakePieces(const AddressFile& file, int csvMode, bool utf8, ExportPieceLine& pieces)
{
    const RecordCsvWriter writer(csvMode);
    RecordBlocks blocks(file, 1);
    ExportPiece* piece = nullptr;
    for (;;) {
        if (!piece && !(piece = pieces.TakeEmpty())) return;
        if (pieces.Stopped()) return;
        if (!blocks.Next()) {
            piece->last = true;
            piece->readFailed = blocks.Failed();
            pieces.GiveFull(piece);
            return;
        }
        FormatBlock(blocks, writer, utf8, *piece);
        if (piece->lines.Bytes().size() >= kFlushBytes) {
            pieces.GiveFull(piece);
            piece = nullptr;
        }
    }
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
    if (encoding == CsvEncoding::Utf8WithBom && csv.LengthBefore() == 0 && !csv.Write(kUtf8Bom)) {
        result.writeFailed = true;
        return result;
    }
    ProgressThrottle report(progress);
    ExportPieceLine pieces;
    {
        // Progress is told, and the file written, on the calling thread only.
        const std::jthread maker(MakePieces, std::cref(file), csvMode, encoding != CsvEncoding::Cp932,
                                 std::ref(pieces));
        for (;;) {
            ExportPiece* piece = pieces.TakeFull();
            if (piece->lastLive > 0) result.lastLive = piece->lastLive;
            if (piece->lastExamined > 0) result.lastExamined = piece->lastExamined;
            if (!piece->lines.Bytes().empty() && !csv.Write(piece->lines.Bytes())) {
                result.writeFailed = true;
                break;
            }
            result.records += piece->records;
            if (piece->lastExamined > 0 && !report(result.lastExamined)) {
                result.stopped = true;
                break;
            }
            if (piece->last) {
                result.readFailed = piece->readFailed;
                break;
            }
            pieces.GiveEmpty(piece);
        }
        pieces.Stop();
    }
    // A sync that fails takes the whole export back.
    if (!csv.Finish().ok) {
        result.writeFailed = true;
        result.records = 0;
    }
    return result;
}
