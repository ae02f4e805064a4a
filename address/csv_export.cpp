#include "address/csv_export.h"

#include <algorithm>
#include <array>
#include <exception>
#include <thread>

#include "address/csv_export_pieces.h"
#include "address/record_blocks.h"
#include "address/record_csv_line.h"
#include "core/cp932.h"
#include "core/line_file.h"

namespace {

// A piece holds the lines of four blocks of records (RecordBlocks reads 256 at a time), so
// that the pieces read the file in the very blocks one walk from its start reads.
constexpr std::int64_t kPieceRecords = 1024;
// Threads that read and format records.
constexpr int kMakers = 2;

char* EndLine(char* end)
{
    *end++ = '\r';
    *end++ = '\n';
    return end;
}

// Formats the lines of the live records among the first count of a block into the piece.
void FormatBlock(const RecordBlocks& blocks, int count, const RecordCsvWriter& writer, bool utf8,
                 ExportPiece& piece)
{
    constexpr size_t kLineRoom = RecordCsvWriter::kLineRoom + 2;  // with the line end
    char line[kLineRoom];
    for (int i = 0; i < count; ++i) {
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
    piece.lastExamined = static_cast<std::int32_t>(blocks.First() + count - 1);
}

// A formatting thread: fills the next free piece with the lines of its kPieceRecords records,
// and the next, until a piece meets the end of the records or a read that fails (that piece is
// marked the last), or the writer stops.
void FillPieces(const AddressFile& file, int csvMode, bool utf8, ExportPieceRing& pieces)
{
    const RecordCsvWriter writer(csvMode);
    for (;;) {
        std::int64_t number = 0;
        ExportPiece* piece = pieces.Claim(number);
        if (!piece) return;
        RecordBlocks blocks(file, 1 + number * kPieceRecords);
        for (std::int64_t left = kPieceRecords; left > 0;) {
            if (pieces.Stopped()) return;
            if (!blocks.Next()) {
                piece->last = true;
                piece->readFailed = blocks.Failed();
                break;
            }
            // Whole blocks, unless the blocks no longer fit the pieces.
            const int count = static_cast<int>(std::min<std::int64_t>(blocks.Count(), left));
            FormatBlock(blocks, count, writer, utf8, *piece);
            left -= count;
        }
        const bool last = piece->last;
        pieces.Filled(number);
        if (last) return;
    }
}

// An exception (memory that runs out) ends the export and goes on from the calling thread,
// as it would without the threads.
void MakePieces(const AddressFile& file, int csvMode, bool utf8, ExportPieceRing& pieces)
{
    try {
        FillPieces(file, csvMode, utf8, pieces);
    } catch (...) {
        pieces.Fail(std::current_exception());
    }
}

// Stops the makers when it goes, also when the writer ends by an exception, so that they
// can be joined.
struct StopOnExit {
    ExportPieceRing& pieces;
    ~StopOnExit() { pieces.Stop(); }
};

// Writes the pieces in the order of the records, telling the progress after each, until the
// last piece, a write that fails or a stop.
void WriteInOrder(ExportPieceRing& pieces, AppendSession& csv, ProgressThrottle& report, BatchResult& result)
{
    for (;; pieces.Release()) {
        const ExportPiece* next = pieces.Next();
        if (!next) return;  // a maker failed
        const ExportPiece& piece = *next;
        if (piece.lastLive > 0) result.lastLive = piece.lastLive;
        if (piece.lastExamined > 0) result.lastExamined = piece.lastExamined;
        if (!piece.lines.Bytes().empty() && !csv.Write(piece.lines.Bytes())) {
            result.writeFailed = true;
            return;
        }
        result.records += piece.records;
        if (piece.lastExamined > 0 && !report(result.lastExamined)) {
            result.stopped = true;
            return;
        }
        if (piece.last) {
            result.readFailed = piece.readFailed;
            return;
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
    ExportPieceRing pieces(kExportPieces);
    {
        // Progress is told, and the file written, on the calling thread only.
        std::array<std::jthread, kMakers> makers;  // joined after the stop
        const StopOnExit stop{pieces};
        for (std::jthread& maker : makers)
            maker = std::jthread(MakePieces, std::cref(file), csvMode, encoding != CsvEncoding::Cp932,
                                 std::ref(pieces));
        WriteInOrder(pieces, csv, report, result);
    }
    if (pieces.Error()) std::rethrow_exception(pieces.Error());
    // A sync that fails takes the whole export back.
    if (!csv.Finish().ok) {
        result.writeFailed = true;
        result.records = 0;
    }
    return result;
}
