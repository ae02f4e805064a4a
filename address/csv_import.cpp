#include "address/csv_import.h"

#include <algorithm>
#include <optional>

#include "address/append_from_lines.h"
#include "address/birthday_forms.h"
#include "address/csv_line.h"
#include "address/csv_read_ahead.h"
#include "address/csv_records.h"
#include "core/cp932.h"
#include "core/file_parts.h"
#include "core/line_file.h"
#include "core/text.h"

namespace {

constexpr size_t kShownOverlong = 15;

// CP932 bytes as UTF-8 text; ASCII, the usual birthday, is both already.
std::string Cp932Text(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return DecodeCp932(bytes);
    return std::string(bytes);
}
constexpr int kShownChars = 20;

// Turns the records of a file into the CP932 values of new records, as the import reads
// them.
class RecordMapper {
public:
    // fileStart: the records begin at the file's start, where a header row and a byte order
    // mark may be.
    RecordMapper(CsvEncoding encoding, const CsvLayout* layout, bool fileStart = true)
        : encoding_(encoding), layout_(layout), first_(fileStart), markPending_(fileStart)
    {
    }
    // For records that come in CP932 already, the first without its byte order mark.
    struct Cp932Records {};
    RecordMapper(Cp932Records, const CsvLayout* layout)
        : encoding_(CsvEncoding::Cp932), layout_(layout), markPending_(false)
    {
    }

    // False for a record that gives no new record (the header row).
    bool ToFields(std::string_view record, AddressFields& fields)
    {
        const bool first = first_;
        record = ToCp932(record);
        if (!layout_) {
            ParseCsvLineInto(record, fields);
            std::string& birthday = fields[AddressField::Birthday];
            if (const auto digits = DigitsOfLongBirthday(birthday)) birthday = *digits;
            return true;
        }
        if (first && layout_->header) return false;
        MapCsvValues(SplitCsvRecord(record), *layout_, fields);
        return true;
    }

    // The same as views, into the record or the mapper's own storage, valid until the next
    // call: the import's own fifteen columns go into their slots without a copy.
    bool ToValues(std::string_view record, RawFieldViews& values)
    {
        if (layout_) {
            if (!ToFields(record, fields_)) return false;
            for (int i = 0; i < kAddressFieldCount; ++i) values[i] = fields_.values[i];
            return true;
        }
        ParseCsvLineViews(ToCp932(record), values, unescaped_);
        std::string_view& birthday = values[static_cast<int>(AddressField::Birthday)];
        if (auto digits = DigitsOfLongBirthday(birthday)) {
            birthday_ = std::move(*digits);
            birthday = birthday_;
        }
        return true;
    }

private:
    // The record in CP932, without the byte order mark in front of the first.
    std::string_view ToCp932(std::string_view record)
    {
        if (markPending_) record = WithoutUtf8Bom(record);
        markPending_ = first_ = false;
        if (encoding_ == CsvEncoding::Cp932) return record;
        converted_.clear();
        AppendCp932(record, converted_);
        return converted_;
    }

    // A date too long for the field (1960/04/01) becomes its eight digits; what fits stays as
    // typed, so that an export read back is the same.
    static std::optional<std::string> DigitsOfLongBirthday(std::string_view birthday)
    {
        static const auto width = static_cast<size_t>(SlotWidth(AddressField::Birthday));
        if (birthday.size() <= width) return std::nullopt;
        return BirthdayDigits(Cp932Text(birthday));
    }

    CsvEncoding encoding_;
    const CsvLayout* layout_;
    std::string converted_, unescaped_, birthday_;
    AddressFields fields_;
    bool first_ = true;        // the first record is still to come (a header row)
    bool markPending_ = true;  // a byte order mark in front of it is still to be removed
};

}  // namespace

BatchResult ImportCsv(AddressFile& file, const std::string& csvPath, const ProgressFunction& progress,
                      CsvEncoding encoding, const CsvLayout* layout)
{
    // The reading thread also converts the records, so that the two threads share the work.
    CsvRecordReadAhead reader(csvPath, encoding);
    if (!reader.IsOpen()) {
        BatchResult result;
        result.opened = false;
        return result;
    }
    RecordMapper mapper(RecordMapper::Cp932Records{}, layout);
    return AppendFromRecords(
        file, [&reader](std::string_view& record) { return reader.Next(record); },
        [&mapper](std::string_view record, RawFieldViews& values) { return mapper.ToValues(record, values); },
        progress);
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
                if (static_cast<int>(values[i].size()) <= SlotWidth(field)) continue;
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
    const std::vector<FilePart> split =
        parts > 1 ? SplitAtLines(csvPath, FileSize(csvPath), parts) : std::vector<FilePart>(1);
    std::vector<PartFit> fits(split.size());
    ReadSideBySide(split.size(), [&](size_t i) {
        const RecordMapper mapper(encoding, layout, i == 0);
        if (split.size() == 1) {
            CsvRecordReader whole(csvPath);
            return fits[i].Read(whole, mapper);
        }
        CsvRecordReader part(csvPath, split[i].from, split[i].to);
        fits[i].Read(part, mapper);
        // A later part that cannot be opened again (the file was replaced meanwhile) is not read.
        if (i > 0 && !part.IsOpen()) fits[i].readFailed = true;
    });
    // A part that does not start at a record's start (a quoted value over line ends goes on
    // into it) cannot be counted on: the file is checked from its start instead.
    for (size_t i = 0; i + 1 < fits.size(); ++i)
        if (fits[i].cut && !fits[i].readFailed) return CheckCsvFitInParts(csvPath, encoding, layout, 1);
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
