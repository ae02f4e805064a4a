#include "address/csv_import.h"

#include <algorithm>
#include <array>
#include <optional>

#include "address/csv_import_parts.h"
#include "address/csv_line.h"
#include "address/csv_record_mapper.h"
#include "address/csv_records.h"
#include "core/cp932.h"
#include "core/file_parts.h"
#include "core/line_file.h"
#include "core/text.h"

namespace {

constexpr size_t kShownOverlong = 15;
constexpr int kShownChars = 20;

}  // namespace

BatchResult ImportCsv(AddressFile& file, const std::string& csvPath, const ProgressFunction& progress,
                      CsvEncoding encoding, const CsvLayout* layout)
{
    // The calling thread writes; the others read and lay out the records.
    constexpr long long kPartBytes = 128 << 10;
    constexpr int kMostMakers = 6;
    const int makers = std::clamp(UsableProcessors() - 1, 1, kMostMakers);
    return ImportCsvInParts(file, csvPath, progress, encoding, layout, kPartBytes, makers);
}

CsvPreview PreviewCsv(const std::string& csvPath, CsvEncoding encoding, size_t maxRows)
{
    CsvPreview preview;
    CsvRecordReader reader(csvPath);
    std::string_view record;
    std::string converted;
    bool first = true;
    while (preview.rows.size() < maxRows && reader.Next(record) == LineRead::Line) {
        if (first) record = WithoutUtf8Bom(record);
        first = false;
        if (encoding != CsvEncoding::Cp932) {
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

namespace {

// What the fit check finds in the records of a part of the file, its lines counted from 1 in
// the part.
struct PartFit {
    bool readFailed = false;
    bool cut = false;  // the part's last record goes on in the next part
    std::int64_t lines = 0, records = 0, withValues = 0, overlong = 0;
    // The first overlong values: the line and what is shown after its number.
    std::vector<std::pair<std::int64_t, std::string>> shown;

    void Read(CsvRecordReader& reader, RecordMapper mapper)
    {
        std::array<size_t, kAddressFieldCount> widths;
        for (int i = 0; i < kAddressFieldCount; ++i)
            widths[i] = static_cast<size_t>(SlotWidth(static_cast<AddressField>(i)));
        std::string_view record;
        RawFieldViews values;
        LineRead read;
        while ((read = reader.Next(record)) == LineRead::Line) {
            ++records;
            if (!mapper.ToValues(record, values)) continue;
            if (std::any_of(values.begin(), values.end(), [](std::string_view v) { return !v.empty(); }))
                ++withValues;
            for (int i = 0; i < kAddressFieldCount; ++i) {
                const auto field = static_cast<AddressField>(i);
                if (values[i].size() <= widths[i]) continue;
                if (overlong++ >= static_cast<std::int64_t>(kShownOverlong)) continue;
                shown.emplace_back(reader.FirstLine(), std::string(FieldLabel(field)) + ": " +
                                                           LeftChars(DecodeCp932(values[i]), kShownChars));
            }
        }
        readFailed = read == LineRead::Error;
        cut = reader.CutByTheEnd();
        lines = reader.LinesRead();
    }

    // The records of a later part after these.
    void Join(PartFit& later)
    {
        readFailed = readFailed || later.readFailed;
        for (auto& [line, text] : later.shown)
            if (shown.size() < kShownOverlong) shown.emplace_back(lines + line, std::move(text));
        lines += later.lines;
        records += later.records;
        withValues += later.withValues;
        overlong += later.overlong;
    }
};

}  // namespace

CsvFitCheck CheckCsvFitInParts(const std::string& csvPath, CsvEncoding encoding, const CsvLayout* layout,
                               int parts)
{
    std::vector<FilePart> split =
        parts > 1 ? SplitAtLines(csvPath, FileSize(csvPath), parts) : std::vector<FilePart>(1);
    std::vector<PartFit> fits(split.size());
    const auto readPart = [&](size_t i) {
        const RecordMapper mapper(encoding, layout, i == 0);
        if (split.size() == 1) {
            CsvRecordReader whole(csvPath);
            return fits[i].Read(whole, mapper);
        }
        CsvRecordReader part(csvPath, split[i].from, split[i].to);
        fits[i].Read(part, mapper);
        // A later part that cannot be opened again (the file was replaced meanwhile) is not read.
        if (i > 0 && !part.IsOpen()) fits[i].readFailed = true;
    };
    ReadSideBySide(split.size(), readPart);
    // The part after one whose last record goes on (a quoted value over line ends) does not
    // start at a record's start: the two are read again as one, until a part ends at a record's end.
    for (size_t i = 0; i + 1 < fits.size();) {
        if (!fits[i].cut || fits[i].readFailed) {
            ++i;
            continue;
        }
        split[i].to = split[i + 1].to;
        split.erase(split.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        fits.erase(fits.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        fits[i] = PartFit{};
        readPart(i);
    }
    PartFit& first = fits[0];
    for (size_t i = 1; i < fits.size(); ++i) first.Join(fits[i]);
    CsvFitCheck check;
    check.readFailed = first.readFailed;
    check.records = first.records;
    check.withValues = first.withValues;
    check.overlong = first.overlong;
    for (const auto& [line, text] : first.shown) check.shown.push_back(std::to_string(line) + "行目 " + text);
    return check;
}

CsvFitCheck CheckCsvFit(const std::string& csvPath, CsvEncoding encoding, const CsvLayout* layout)
{
    return CheckCsvFitInParts(csvPath, encoding, layout, PartsFor(FileSize(csvPath)));
}
