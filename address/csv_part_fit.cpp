/*
 * Counts the records of a CSV part, those with any value and the values too long for their slots,
 * then adds the parts up into one result. FitOfPart opens a part and Read passes its records to
 * Take, which tries the cheap comparison of lengths first and maps the record to values only when
 * that does not settle it. End must follow the last record, because JoinPartFits relies on the
 * line count and the cut mark it stores. Parts cut inside a record are read again together before
 * any counts are added.
 */
#include "address/csv_part_fit.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "address/csv_line.h"
#include "core/cp932.h"
#include "core/text.h"

namespace {

// Limits only the list of examples; overlong_ goes on counting past it.
constexpr size_t kShownOverlong = 15;
constexpr int kShownChars = 20;

// The slots' widths, added up once for all records.
const std::array<size_t, kAddressFieldCount>& Widths()
{
    static const std::array<size_t, kAddressFieldCount> widths = [] {
        std::array<size_t, kAddressFieldCount> sums{};
        for (int i = 0; i < kAddressFieldCount; ++i)
            sums[static_cast<size_t>(i)] = static_cast<size_t>(SlotWidth(static_cast<AddressField>(i)));
        return sums;
    }();
    return widths;
}

}  // namespace

CsvPartFit::CsvPartFit(CsvEncoding encoding, const CsvLayout* layout, bool fileStart)
    : mapper_(encoding, layout, fileStart), byLengths_(encoding == CsvEncoding::Cp932 && !layout),
      firstPending_(fileStart)
{
}

bool CsvPartFit::TakeFitting(std::string_view record, const CsvRecordReader& reader)
{
    // The file's first record may carry a byte order mark, which the mapper takes off.
    if (!byLengths_ || std::exchange(firstPending_, false)) return false;
    std::array<std::uint32_t, kAddressFieldCount> found;
    // Null when the reader has no lengths for this record; they are then worked out here, and
    // found is read only after PlainValueLengths has returned true.
    const std::array<std::uint32_t, kAddressFieldCount>* known = reader.PlainLengths();
    if (!known && !PlainValueLengths(record, found)) return false;
    const std::array<std::uint32_t, kAddressFieldCount>& lengths = known ? *known : found;
    const auto& widths = Widths();
    bool any = false;
    for (size_t i = 0; i < lengths.size(); ++i) {
        // A value too long (a birthday written out too) is looked at as the import takes it.
        if (lengths[i] > widths[i]) return false;
        any = any || lengths[i] > 0;
    }
    // Counted only after every column has passed: a false return leaves the counts alone, so Take
    // can count the same record without doubling it.
    ++records_;
    if (any) ++withValues_;
    return true;
}

void CsvPartFit::Take(std::string_view record, const CsvRecordReader& reader)
{
    if (TakeFitting(record, reader)) return;
    // Counted before the mapping, so a skipped header row is in records_ but never in withValues_.
    ++records_;
    if (!mapper_.ToValues(record, values_)) return;
    if (std::any_of(values_.begin(), values_.end(), [](std::string_view v) { return !v.empty(); }))
        ++withValues_;
    const auto& widths = Widths();
    for (size_t i = 0; i < values_.size(); ++i) {
        if (values_[i].size() <= widths[i]) continue;
        // Compares the count before the increment: the first fifteen values (0 to 14) go on to be
        // shown, the sixteenth is only counted.
        if (overlong_++ >= static_cast<std::int64_t>(kShownOverlong)) continue;
        // The line number is relative to the part until Join shifts it. The text is decoded before
        // it is shortened, so the limit applies to characters and not to CP932 bytes.
        shown_.emplace_back(reader.FirstLine(), std::string(FieldLabel(static_cast<AddressField>(i))) + ": " +
                                                    LeftChars(DecodeCp932(values_[i]), kShownChars));
    }
}

void CsvPartFit::End(const CsvRecordReader& reader, LineRead last)
{
    readFailed_ = readFailed_ || last == LineRead::Error;
    cut_ = reader.CutByTheEnd();
    lines_ = reader.LinesRead();
}

void CsvPartFit::Read(CsvRecordReader& reader)
{
    Prepare(reader);
    std::string_view record;
    LineRead read;
    while ((read = reader.Next(record)) == LineRead::Line) Take(record, reader);
    End(reader, read);
}

// Parts must be joined in file order, and later gives up its texts. Each part keeps its own first
// fifteen examples, so the first fifteen of the whole file are among them.
void CsvPartFit::Join(CsvPartFit& later)
{
    readFailed_ = readFailed_ || later.readFailed_;
    for (auto& [line, text] : later.shown_)
        if (shown_.size() < kShownOverlong) shown_.emplace_back(lines_ + line, std::move(text));
    lines_ += later.lines_;
    records_ += later.records_;
    withValues_ += later.withValues_;
    overlong_ += later.overlong_;
}

CsvFitCheck CsvPartFit::Result() const
{
    CsvFitCheck check;
    check.readFailed = readFailed_;
    check.records = records_;
    check.withValues = withValues_;
    check.overlong = overlong_;
    for (const auto& [line, text] : shown_) check.shown.push_back(std::to_string(line) + "行目 " + text);
    return check;
}

CsvPartFit FitOfPart(const FileInParts& file, CsvEncoding encoding, const CsvLayout* layout, size_t index,
                     const FilePart& part)
{
    CsvPartFit fit(encoding, layout, index == 0);
    std::optional<CsvRecordReader> reader;
    OpenCsvPart(reader, file, part);
    fit.Read(*reader);
    // A later part that cannot be opened again (the file was replaced meanwhile) is not read.
    if (!reader->IsOpen()) fit.SetReadFailed();
    return fit;
}

CsvFitCheck JoinPartFits(std::vector<FilePart> split, std::vector<CsvPartFit> fits,
                         const std::function<CsvPartFit(size_t index, const FilePart& part)>& readAgain)
{
    // A joined part is tested again at the same i, since it may itself end inside a record: with A
    // cut, A+B is read, and if that is cut too, A+B+C. A failed part is not extended; its failure
    // reaches the result through Join.
    for (size_t i = 0; i + 1 < fits.size();) {
        if (!fits[i].Cut() || fits[i].ReadFailed()) {
            ++i;
            continue;
        }
        // Both lists lose the same entry, which keeps fits[i] matched to split[i]. Only entries
        // behind i are erased, so index 0 still means the start of the file.
        split[i].to = split[i + 1].to;
        split.erase(split.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        fits.erase(fits.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        fits[i] = readAgain(i, split[i]);
    }
    // Needs at least one fit.
    CsvPartFit& first = fits[0];
    for (size_t i = 1; i < fits.size(); ++i) first.Join(fits[i]);
    return first.Result();
}
