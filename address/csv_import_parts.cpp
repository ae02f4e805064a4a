#include "address/csv_import_parts.h"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <thread>
#include <vector>

#include "address/csv_export_pieces.h"
#include "address/csv_record_mapper.h"
#include "address/csv_records.h"
#include "address/record_appender.h"
#include "core/file_parts.h"
#include "core/line_file.h"
#include "core/piece_ring.h"

namespace {

// The records of one part of the file, made ready for writing.
struct ImportPiece {
    LineBuffer records;          // the new records, kRecordSize bytes each
    std::int64_t read = 0;       // the CSV records read, each one line of the progress
    long long from = 0, to = 0;  // the part of the file; from -1: the part is empty
    bool skippedFirst = false;   // the first record read gave no record (the header row)
    bool last = false;           // the part reads on to the file's end
    bool cut = false;            // its last record goes on in the next part
    bool readFailed = false;

    void Clear()
    {
        records.Clear();
        read = 0;
        from = to = 0;
        skippedFirst = last = cut = readFailed = false;
    }
};

// The parts of the file: part n from the first line start in its share, the bytes from
// n * partBytes on (the first part from 0), up to the next part's start, the last one on to the
// file's end. A part whose share holds no line start (it lies inside a long line) is empty.
struct CsvParts {
    int fd;
    long long partBytes;
    std::int64_t count;
    CsvEncoding encoding;
    const CsvLayout* layout;

    static constexpr long long kToTheEnd = std::numeric_limits<long long>::max();

    // -1 for an empty part. Where a read fails, the part before reads on and meets the failure
    // itself.
    long long Start(std::int64_t number) const
    {
        if (number == 0) return 0;
        return NextLineStart(fd, number * partBytes, (number + 1) * partBytes);
    }

    void Make(std::int64_t number, ImportPiece& piece) const
    {
        const long long from = Start(number);
        if (from < 0) {
            piece.from = -1;
            return;
        }
        long long to = kToTheEnd;
        for (std::int64_t next = number + 1; next < count && to == kToTheEnd; ++next)
            if (const long long start = Start(next); start >= 0) to = start;
        Read(from, to, piece);
    }

    // The records of the bytes from `from` up to `to`, which must start at a record's start.
    void Read(long long from, long long to, ImportPiece& piece) const
    {
        piece.from = from;
        piece.to = to;
        piece.last = to == kToTheEnd;
        CsvRecordReader reader(fd, from, to);
        RecordMapper mapper(encoding, layout, from == 0);
        RawFieldViews values;
        std::string_view record;
        LineRead read;
        while ((read = reader.Next(record)) == LineRead::Line) {
            ++piece.read;
            if (!mapper.ToValues(record, values)) {
                piece.skippedFirst = true;
                continue;
            }
            char* at = piece.records.Room(kRecordSize);
            EncodeRawRecordInto(values, at);
            piece.records.Keep(at + kRecordSize);
        }
        piece.readFailed = read == LineRead::Error;
        piece.cut = reader.CutByTheEnd();
    }
};

// A making thread: fills the next free piece with its part, and the next, until the parts are
// all claimed or the writer stops; the writer is what the import waits for, so a maker runs
// below it. An exception (memory that runs out) stops the import and goes on from the calling
// thread.
void MakePieces(const CsvParts& parts, PieceRing<ImportPiece>& pieces)
{
    LowerThisThreadsPriority();
    try {
        for (;;) {
            std::int64_t number = 0;
            ImportPiece* piece = pieces.Claim(number);
            if (!piece || number >= parts.count) return;
            parts.Make(number, *piece);
            pieces.Filled(number);
        }
    } catch (...) {
        pieces.Fail(std::current_exception());
    }
}

// Closes the CSV file when it goes.
struct CloseOnExit {
    int fd;
    ~CloseOnExit() { ::close(fd); }
};

// Stops the makers when it goes, also when the writer ends by an exception, so that they
// can be joined.
struct StopOnExit {
    PieceRing<ImportPiece>& pieces;
    ~StopOnExit() { pieces.Stop(); }
};

// Tells the progress of each record of the piece and writes its records, those up to a stop
// only; false when the import ends with it.
bool WritePiece(const ImportPiece& piece, RecordAppender& appender, ProgressThrottle& report,
                BatchResult& result)
{
    std::int64_t taken = piece.read;
    for (std::int64_t i = 1; i <= piece.read; ++i) {
        if (!report(result.linesRead + i)) {
            taken = i;
            result.stopped = true;
            break;
        }
    }
    const std::int64_t skipped = piece.skippedFirst ? 1 : 0;
    const std::int64_t records = taken - skipped;
    if (records > 0 &&
        !appender.AddRecords(piece.records.Bytes().substr(0, static_cast<size_t>(records) * kRecordSize),
                             result.linesRead + skipped + 1)) {
        result.writeFailed = true;
        result.linesRead += taken;
        return false;
    }
    result.linesRead += taken;
    result.readFailed = piece.readFailed;
    return !result.stopped && !piece.readFailed && !piece.last;
}

// Writes the pieces in the order of the file until the last one, a write or read that fails
// or a stop. A piece that ends inside a quoted value is read again together with the parts
// after it until the record ends.
void WriteInOrder(const CsvParts& parts, PieceRing<ImportPiece>& pieces, RecordAppender& appender,
                  ProgressThrottle& report, BatchResult& result)
{
    ImportPiece joined;
    for (;;) {
        const ImportPiece* next = pieces.Next();
        if (!next) return;  // a maker failed
        const ImportPiece* piece = next;
        const long long from = next->from;
        // Read again with the parts after it, twice as many each time, so that a value of long
        // lines costs few readings; an empty part ends nothing.
        for (std::int64_t more = 1; piece->cut && !piece->last && !piece->readFailed; more *= 2) {
            for (std::int64_t i = 0; (i < more || next->from < 0) && !next->last; ++i) {
                pieces.Release();
                if (!(next = pieces.Next())) return;
            }
            joined.Clear();
            parts.Read(from, next->to, joined);
            piece = &joined;
        }
        const bool goOn = WritePiece(*piece, appender, report, result);
        pieces.Release();
        if (!goOn) return;
    }
}

}  // namespace

BatchResult ImportCsvInParts(AddressFile& file, const std::string& csvPath, const ProgressFunction& progress,
                             CsvEncoding encoding, const CsvLayout* layout, long long partBytes, int makers)
{
    BatchResult result;
    long long size = 0;
    const int fd = OpenPlainFile(csvPath, size);
    if (fd < 0) {
        result.opened = false;
        return result;
    }
    const CloseOnExit close{fd};
    if (!file.IsOpen()) {
        result.opened = false;
        return result;
    }
    partBytes = std::max(partBytes, 1LL);
    const CsvParts parts{fd, partBytes, std::max<std::int64_t>(1, (size + partBytes - 1) / partBytes),
                         encoding, layout};
    makers = static_cast<int>(std::clamp<std::int64_t>(makers, 1, parts.count));
    RecordAppender appender(file);
    ProgressThrottle report(progress);
    PieceRing<ImportPiece> pieces(static_cast<size_t>(makers) + 2);
    {
        // Progress is told, and the address file written, on the calling thread only.
        std::vector<std::jthread> threads;  // joined after the stop
        const StopOnExit stop{pieces};
        // The first piece is made here while the makers start, which takes them a while; the
        // writer would only wait for it.
        std::int64_t first = 0;
        ImportPiece* const piece = pieces.Claim(first);
        for (int i = 0; i < makers; ++i) threads.emplace_back(MakePieces, std::cref(parts), std::ref(pieces));
        parts.Make(first, *piece);
        pieces.Filled(first);
        WriteInOrder(parts, pieces, appender, report, result);
    }
    if (pieces.Error()) std::rethrow_exception(pieces.Error());
    if (!result.writeFailed) result.writeFailed = !appender.Flush();
    result.records = appender.Appended();
    result.lastLineStored = appender.LastLineAppended();
    result.lastExamined = file.RecordCount();
    return result;
}
