// Arbitrary bytes as JYUSHO.DAT through the record decoder and the batch scans. The input is
// split at "\n---\n" lines into the address file, the text searched for (CP932 bytes), a
// byte picking the record the search starts at and the CSV style, and a CSV file imported at
// the end. The search is compared with a record-by-record search, the export and the
// carry-over with what they should do to each record, and the import with the lines read.
#include <cstring>

#include "address/address_file.h"
#include "address/address_search.h"
#include "address/birthday_forms.h"
#include "address/card_mark_carry_over.h"
#include "address/csv_export.h"
#include "address/csv_import.h"
#include "address/csv_line.h"
#include "core/cp932_bytes.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr const char* kAddressFile = "JYUSHO.DAT";
constexpr const char* kCsvOut = "OUT.CSV";
constexpr const char* kCsvIn = "IN.CSV";

bool MatchesAt(std::string_view text, std::string_view needle, size_t offset)
{
    size_t i = 0;
    while (i < offset) i += Cp932CharLength(text.data(), i, text.size());
    return i == offset && text.compare(offset, needle.size(), needle) == 0;
}

bool HoldsWhole(std::string_view text, std::string_view needle)
{
    for (size_t at = 0; at + needle.size() <= text.size(); ++at)
        if (MatchesAt(text, needle, at)) return true;
    return false;
}

// The first live record from number from on holding the needle at a character boundary,
// in its bytes or in a postal code or reading that goes on in the record's tail.
std::int32_t PlainSearch(std::string_view bytes, std::string_view needle, std::int32_t from)
{
    if (needle.empty() || needle.size() > static_cast<size_t>(kRecordSize)) return 0;
    const auto count = static_cast<std::int32_t>(bytes.size() / kRecordSize);
    for (std::int32_t n = std::max(from, 1); n <= count; ++n) {
        const std::string_view record = bytes.substr(static_cast<size_t>(n - 1) * kRecordSize, kRecordSize);
        if (IsLive(record) && (HoldsWhole(record, needle) || HoldsWhole(ContinuedValues(record), needle)))
            return n;
    }
    return 0;
}

std::string Record(std::string_view bytes, size_t i)
{
    return std::string(bytes.substr(i * kRecordSize, kRecordSize));
}

// A record cut short at the end exists but cannot be read: every scan fails there.
bool HasPartialTail(std::string_view bytes)
{
    return bytes.size() % kRecordSize != 0;
}

void CheckRecords(const AddressFile& file, std::string_view bytes)
{
    const size_t count = bytes.size() / kRecordSize;
    FuzzCheck(file.RecordCount() == static_cast<std::int32_t>(count), "whole records are counted");
    for (size_t i = 0; i < count; ++i) {
        const auto record = file.ReadRecord(static_cast<std::int64_t>(i + 1));
        FuzzCheck(record && std::string(record->data(), kRecordSize) == Record(bytes, i),
                  "records read whole");
        for (const std::string& value : DecodeRecord(*record).values)
            FuzzCheck(IsValidUtf8(value), "decoded values are valid UTF-8");
        const AddressFields raw = DecodeRawRecord(Record(bytes, i));
        FuzzCheck(DecodeRawRecord(std::string_view(EncodeRawRecord(raw).data(), kRecordSize)) == raw,
                  "raw values encode and decode unchanged");
    }
    FuzzCheck(!file.ReadRecord(static_cast<std::int64_t>(count + 1)), "no record past the last whole one");
}

void CheckExport(const AddressFile& file, std::string_view bytes, int mode)
{
    const BatchResult result = ExportCsv(file, kCsvOut, mode);
    FuzzCheck(result.opened && !result.writeFailed, "the export succeeds");
    FuzzCheck(result.readFailed == HasPartialTail(bytes), "only a partial last record fails to read");
    std::vector<AddressFields> live;
    for (size_t i = 0; i < bytes.size() / kRecordSize; ++i)
        if (IsLive(Record(bytes, i))) live.push_back(DecodeRawRecord(Record(bytes, i)));
    FuzzCheck(result.records == static_cast<std::int64_t>(live.size()), "every live record is exported");
    // Line breaks inside a record's bytes split its line; other records read back whole.
    if (bytes.find_first_of("\r\n") != std::string_view::npos) return;
    const std::vector<std::string> lines = SplitLines(ReadFileBytes(kCsvOut).value_or(""));
    FuzzCheck(lines.size() == live.size(), "one line per live record");
    for (size_t i = 0; i < lines.size(); ++i)
        FuzzCheck(ParseCsvLine(lines[i]) == live[i], "an exported line reads back as its record");
}

void CheckCarryOver(AddressFile& file, std::string_view bytes)
{
    const BatchResult result = CarryOverCardMarks(file);
    FuzzCheck(!result.writeFailed, "the carry-over succeeds");
    FuzzCheck(result.readFailed == HasPartialTail(bytes), "only a partial last record fails to read");
    const std::string after = ReadFileBytes(kAddressFile).value_or("");
    FuzzCheck(after.size() == bytes.size(), "the carry-over keeps the file's length");
    std::string expected(bytes);
    for (size_t i = 0; i < bytes.size() / kRecordSize; ++i) {
        char* record = expected.data() + i * kRecordSize;
        if (!IsLive(std::string_view(record, kRecordSize))) continue;
        record[3] = record[2];
        record[2] = record[1];
        record[1] = ' ';
    }
    FuzzCheck(after == expected, "the carry-over moves the card marks of live records only");
}

// Whether a record ends inside a quoted value, read as the import's rule says: a quote at a
// value's start opens it, a quote not doubled closes it, a comma after it is skipped.
bool OpenQuoteAtEnd(std::string_view record)
{
    size_t i = 0;
    while (i <= record.size()) {
        if (i < record.size() && record[i] == '"') {
            ++i;
            for (;;) {
                if (i >= record.size()) return true;
                if (record[i] == '"' && i + 1 < record.size() && record[i + 1] == '"') {
                    i += 2;
                } else if (record[i] == '"') {
                    ++i;
                    break;
                } else {
                    ++i;
                }
            }
            if (i < record.size() && record[i] == ',') ++i;
            if (i >= record.size()) return false;
            continue;
        }
        const size_t comma = record.find(',', i);
        if (comma == std::string_view::npos) return false;
        i = comma + 1;
    }
    return false;
}

// The records of a CSV file: lines, joined with a blank while a quoted value is open (at
// most twenty lines), the byte order mark dropped.
std::vector<std::string> CsvRecords(std::string_view csv)
{
    std::vector<std::string> lines = SplitLines(csv);
    std::vector<std::string> records;
    for (size_t i = 0; i < lines.size();) {
        std::string record = lines[i++];
        for (int joined = 1; joined < 20 && i < lines.size() && OpenQuoteAtEnd(record); ++joined)
            record += " " + lines[i++];
        records.push_back(std::move(record));
    }
    if (!records.empty() && records[0].rfind("\xEF\xBB\xBF", 0) == 0) records[0].erase(0, 3);
    return records;
}

void CheckImport(AddressFile& file, std::string_view csv)
{
    const size_t before = static_cast<size_t>(file.RecordCount());
    const BatchResult result = ImportCsv(file, kCsvIn);
    FuzzCheck(result.opened && !result.writeFailed, "the import succeeds");
    const std::vector<std::string> records = CsvRecords(csv);
    FuzzCheck(result.records == static_cast<std::int64_t>(records.size()), "one record per CSV record");
    const std::string after = ReadFileBytes(kAddressFile).value_or("");
    FuzzCheck(after.size() == (before + records.size()) * kRecordSize || records.empty(),
              "appended records replace a cut tail");
    for (size_t i = 0; i < records.size(); ++i) {
        AddressFields fields = ParseCsvLine(records[i]);
        std::string& birthday = fields[AddressField::Birthday];
        if (birthday.size() > 8)
            if (const auto digits = BirthdayDigits(DecodeCp932(birthday))) birthday = *digits;
        const AddressRecord expected = EncodeRawRecord(fields);
        FuzzCheck(std::memcmp(after.data() + (before + i) * kRecordSize, expected.data(), kRecordSize) == 0,
                  "each CSV record becomes its record");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string_view> parts = SplitParts(AsBytes(data, size), 4);
    const std::string_view bytes = parts[0], needle = parts[1];
    const int choice = parts[2].empty() ? 0 : static_cast<unsigned char>(parts[2][0]);
    PutFile(kAddressFile, bytes, false);
    PutFile(kCsvOut, {});
    PutFile(kCsvIn, parts[3], false);

    AddressFile file;
    FuzzCheck(file.Open(kAddressFile).ok, "the address file opens");
    CheckRecords(file, bytes);

    const std::int32_t from = choice % 12 - 1;
    const SearchResult found = FindText(file, needle, from);
    const std::int32_t expected = PlainSearch(bytes, needle, from);
    const SearchResult::Status missing = HasPartialTail(bytes) && from <= file.RecordCount() + 1
                                             ? SearchResult::ReadError
                                             : SearchResult::NotFound;
    FuzzCheck(found.status == (expected ? SearchResult::Found : missing), "the search status");
    if (expected) FuzzCheck(found.recordNo == expected, "the search finds the first matching record");

    CheckExport(file, bytes, choice & 0x80 ? kCsvBare : kCsvQuoted);
    CheckCarryOver(file, bytes);
    CheckImport(file, parts[3]);
    return 0;
}
