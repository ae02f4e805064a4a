/*
 * Sizes the work of reading a CSV file and passes the import and the fit check on to code that
 * reads it in parts. The preview is read in one pass instead, as it stops after maxRows records.
 * Both forms of CheckCsvFit end in CheckCsvFitInParts unless the encoding check already holds the
 * answer.
 */
#include "address/csv_import.h"

#include <algorithm>
#include <array>
#include <optional>

#include "address/csv_import_parts.h"
#include "address/csv_line.h"
#include "address/csv_part_fit.h"
#include "address/csv_record_mapper.h"
#include "address/csv_records.h"
#include "core/cp932.h"
#include "core/file_parts.h"
#include "core/line_file.h"
#include "core/text.h"

BatchResult ImportCsv(AddressFile& file, const std::string& csvPath, const ProgressFunction& progress,
                      CsvEncoding encoding, const CsvLayout* layout)
{
    // The calling thread writes; the others read and lay out the records.
    constexpr long long kPartBytes = 128 << 10;
    constexpr int kMostMakers = 6;
    // One thread is left for the writing, but even a count of 1 gives one maker.
    const int makers = std::clamp(ThreadsFor(FileSize(csvPath)) - 1, 1, kMostMakers);
    return ImportCsvInParts(file, csvPath, progress, encoding, layout, kPartBytes, makers);
}

CsvPreview PreviewCsv(const std::string& csvPath, CsvEncoding encoding, size_t maxRows)
{
    CsvPreview preview;
    CsvRecordReader reader(csvPath);
    std::string_view record;
    std::string converted;
    bool first = true;
    // A failed read ends the preview as the file's end does, keeping the rows read so far.
    while (preview.rows.size() < maxRows && reader.Next(record) == LineRead::Line) {
        if (first) record = WithoutUtf8Bom(record);
        first = false;
        if (encoding != CsvEncoding::Cp932) {
            // Going through CP932 and back shows a character it cannot hold as the "?" the import
            // would store.
            converted = EncodeCp932(record);
            record = converted;
        }
        std::vector<std::string> row = SplitCsvRecord(record);
        for (std::string& cell : row) cell = DecodeCp932(cell);
        preview.columns = std::max(preview.columns, row.size());
        preview.rows.push_back(std::move(row));
    }
    return preview;
}

CsvFitCheck CheckCsvFitInParts(const std::string& csvPath, CsvEncoding encoding, const CsvLayout* layout,
                               int parts, int threads)
{
    const FileInParts file(csvPath, parts);
    if (!file.Opened()) return CsvFitCheck{};
    const auto readPart = [&](size_t i, const FilePart& part) { return FitOfPart(file, encoding, layout, i, part); };
    const std::vector<FilePart>& split = file.Split();
    std::vector<CsvPartFit> fits(split.size(), CsvPartFit(encoding, layout, false));
    // Each task assigns its own element of a vector sized beforehand, so the threads need no lock.
    ReadSideBySide(split.size(), threads, [&](size_t i) { fits[i] = readPart(i, split[i]); });
    return JoinPartFits(split, std::move(fits), readPart);
}

CsvFitCheck CheckCsvFit(const std::string& csvPath, CsvEncoding encoding, const CsvLayout* layout)
{
    const long long size = FileSize(csvPath);
    return CheckCsvFitInParts(csvPath, encoding, layout, PartsFor(size), ThreadsFor(size));
}

CsvFitCheck CheckCsvFit(const std::string& csvPath, CsvEncoding encoding, const CsvLayout* layout,
                        const CsvEncodingCheck& checked)
{
    // A layout sends columns to other slots, so lengths measured against the own order would not
    // answer for it.
    if (encoding == CsvEncoding::Cp932 && !layout && checked.cp932Fit) return *checked.cp932Fit;
    return CheckCsvFit(csvPath, encoding, layout);
}
