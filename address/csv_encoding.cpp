#include "address/csv_encoding.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "address/csv_part_fit.h"
#include "address/csv_records.h"
#include "core/cp932.h"
#include "core/file_parts.h"
#include "core/line_file.h"
#include "core/utf8.h"

std::string_view WithoutUtf8Bom(std::string_view line)
{
    if (line.substr(0, kUtf8Bom.size()) == kUtf8Bom) line.remove_prefix(kUtf8Bom.size());
    return line;
}

namespace {

// What the check finds in the lines of a part of the file, numbered from 1 in the part.
struct PartCheck {
    bool fileStart = true;  // the part starts the file, where a byte order mark may be
    bool readFailed = false;
    bool bom = false;
    std::int64_t lines = 0, utf8Lines = 0;
    InvalidLines notUtf8, notCp932;
    std::vector<std::string> unencodable;  // each once, in order of appearance
    std::unordered_set<std::string> seen;

    void Line(std::string_view text)
    {
        ++lines;
        if (lines == 1 && fileStart && text.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
            bom = true;
            text.remove_prefix(kUtf8Bom.size());
        }
        size_t i = SkipAscii(text, 0);
        if (i == text.size()) return;  // ASCII reads alike in both
        if (!IsValidCp932(text.substr(i))) notCp932.Add(lines);
        const Utf8ForCp932 utf8 = CheckUtf8ForCp932(text.substr(i));
        // Most lines hold nothing CP932 lacks; only the others are looked at character by character.
        if (utf8.wellFormed && !utf8.encodable) {
            for (; i < text.size(); i = SkipAscii(text, i)) {
                const std::string_view character = text.substr(i, Utf8SequenceLength(text, i));
                if (!CanEncodeCp932(character) && seen.emplace(character).second)
                    unencodable.emplace_back(character);
                i += character.size();
            }
        }
        if (utf8.wellFormed)
            ++utf8Lines;
        else
            notUtf8.Add(lines);
    }

    // Clearly UTF-8 so far: a few lines of CP932 text may read as UTF-8 by chance.
    bool ClearlyUtf8() const { return bom || utf8Lines > 2 * notUtf8.count + 8; }

    // Reads the part's records, checking each line as it comes. Read as CP932 in the address
    // book's own columns, the records go into fit, unless the part turns out to be UTF-8,
    // where that fit is of no use: then fit is emptied.
    void Read(CsvRecordReader& reader, std::optional<CsvPartFit>& fit)
    {
        reader.SeeEachLine([this](std::string_view line) { Line(line); });
        if (fit) fit->Prepare(reader);
        std::string_view record;
        LineRead read;
        while ((read = reader.Next(record)) == LineRead::Line) {
            if (fit && ClearlyUtf8()) {
                fit.reset();
                reader.KeepPlainLengths(false);
            }
            if (fit) fit->Take(record, reader);
        }
        if (fit) fit->End(reader, read);
        // A part that cannot be opened again (the file was replaced meanwhile) is not read.
        readFailed = read == LineRead::Error || !reader.IsOpen();
    }

    // The lines of a later part after these.
    void Join(PartCheck& later)
    {
        readFailed = readFailed || later.readFailed;
        for (const std::int64_t line : later.notUtf8.first) notUtf8.Add(lines + line);
        notUtf8.count += later.notUtf8.count - static_cast<std::int64_t>(later.notUtf8.first.size());
        for (const std::int64_t line : later.notCp932.first) notCp932.Add(lines + line);
        notCp932.count += later.notCp932.count - static_cast<std::int64_t>(later.notCp932.first.size());
        for (std::string& character : later.unencodable)
            if (seen.insert(character).second) unencodable.push_back(std::move(character));
        lines += later.lines;
        utf8Lines += later.utf8Lines;
    }
};

}  // namespace

CsvEncodingCheck CheckCsvEncodingInParts(const std::string& path, int parts, int threads)
{
    CsvEncodingCheck check;
    const FileInParts file(path, parts);
    if (!file.Opened()) return check;
    check.opened = true;
    const std::vector<FilePart>& split = file.Split();
    // The lines of each part are their own, so the parts are checked side by side and each
    // one's findings are counted on after those before it.
    std::vector<PartCheck> checks(split.size());
    std::vector<std::optional<CsvPartFit>> fits(split.size());
    ReadSideBySide(split.size(), threads, [&](size_t i) {
        checks[i].fileStart = i == 0;
        fits[i].emplace(CsvEncoding::Cp932, nullptr, i == 0);
        std::optional<CsvRecordReader> reader;
        OpenCsvPart(reader, file, split[i]);
        checks[i].Read(*reader, fits[i]);
    });
    PartCheck& first = checks[0];
    for (size_t i = 1; i < checks.size(); ++i) first.Join(checks[i]);
    check.readFailed = first.readFailed;
    check.notUtf8 = std::move(first.notUtf8);
    check.notCp932 = std::move(first.notCp932);
    check.looksUtf8 = first.bom || first.utf8Lines > check.notUtf8.count;
    if (check.looksUtf8) check.unencodable = std::move(first.unencodable);
    if (!check.readFailed && std::all_of(fits.begin(), fits.end(), [](const auto& fit) { return fit.has_value(); })) {
        std::vector<CsvPartFit> found;
        for (std::optional<CsvPartFit>& fit : fits) found.push_back(std::move(*fit));
        check.cp932Fit = JoinPartFits(split, std::move(found), [&](size_t i, const FilePart& part) {
            return FitOfPart(file, CsvEncoding::Cp932, nullptr, i, part);
        });
    }
    return check;
}

CsvEncodingCheck CheckCsvEncoding(const std::string& path)
{
    const long long size = FileSize(path);
    return CheckCsvEncodingInParts(path, PartsFor(size), ThreadsFor(size));
}
