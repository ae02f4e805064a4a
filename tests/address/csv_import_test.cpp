// The import's own columns go into their slots as views, each line looked at once: the
// records it writes are byte for byte those of the plain reading (a record at a time, its
// values copied, then laid out), for both encodings and every kind of awkward value.
#include "address/csv_import.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "address/append_from_lines.h"
#include "address/birthday_forms.h"
#include "address/csv_import_parts.h"
#include "address/csv_layout.h"
#include "address/csv_line.h"
#include "address/csv_record_mapper.h"
#include "address/csv_records.h"
#include "core/cp932.h"
#include "core/line_file.h"
#include "core/text.h"
#include "core/write_target.h"
#include "tests/support/test_world.h"

namespace {

using CsvImportTest = TempDirTest;

// The records of the file as the plain reading makes them.
std::string PlainRecords(const std::string& path, CsvEncoding encoding)
{
    CsvRecordReader reader(path);
    std::string records;
    std::string_view record;
    for (bool first = true; reader.Next(record) == LineRead::Line; first = false) {
        std::string bytes(first ? WithoutUtf8Bom(record) : record);
        if (encoding != CsvEncoding::Cp932) bytes = EncodeCp932(bytes);
        AddressFields fields = ParseCsvLine(bytes);
        std::string& birthday = fields[AddressField::Birthday];
        if (birthday.size() > 8)
            if (const auto digits = BirthdayDigits(DecodeCp932(birthday))) birthday = *digits;
        const AddressRecord laid = EncodeRawRecord(fields);
        records.append(laid.data(), laid.size());
    }
    return records;
}

// A random file of records: quoted and bare values, doubled quotes, commas, values longer
// than their slots, dates, quoted values over line ends, quotes left open, cut-off and
// broken characters, more columns than fifteen.
std::string RandomCsv(std::mt19937& random, bool utf8, int records)
{
    const std::vector<std::string> texts = {
        "",
        "a",
        "山田 太郎",
        "ｱｲｳ",
        "1960/04/01",
        "1999年12月31日",
        "\"",
        "\"\"",
        ",",
        "x,y",
        "é😀",
        "123-4567",
        "東京都千代田区丸の内一丁目一番一号 東京ビルディング二十階 受付係様方"};
    const std::vector<std::string> broken = {"\xE5\xB1", "\xFF", "\x81", "\xC0\xAF", "\xF0\x9F", "\xE5"};
    const std::vector<std::string> ends = {"\r\n", "\n", "\r"};
    std::string csv = utf8 && random() % 2 ? "\xEF\xBB\xBF" : "";
    // A character cut off by the line's end takes in the bytes after it when converted, here
    // a comma and an opening quote, or a closing quote.
    csv += "x\r\na,b\xF0,\"\r\nc\",d\r\n\"e\xE5\"\r\nf,\"g\xF0\x9F\"\r\n";
    for (int r = 0; r < records; ++r) {
        const size_t columns = random() % 18;
        for (size_t c = 0; c < columns; ++c) {
            if (c > 0) csv += ',';
            std::string value = texts[random() % texts.size()];
            if (random() % 40 == 0) value += broken[random() % broken.size()];
            if (random() % 100 == 0) value += "\n続き";
            if (!utf8) value = random() % 30 == 0 ? value : EncodeCp932(value);
            const unsigned style = random() % 10;
            if (style < 6) {
                std::string quoted = "\"";
                for (const char ch : value) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                csv += quoted + (style == 0 && random() % 20 == 0 ? "" : "\"");
            } else {
                csv += value;
            }
        }
        csv += ends[random() % ends.size()];
    }
    return csv;
}

// The fit check as the plain reading makes it: from the file's start, a record at a time,
// its values copied.
CsvFitCheck PlainFit(const std::string& path, CsvEncoding encoding, const CsvLayout* layout)
{
    CsvFitCheck check;
    CsvRecordReader reader(path);
    std::string_view record;
    LineRead read;
    for (bool first = true; (read = reader.Next(record)) == LineRead::Line; first = false) {
        ++check.records;
        std::string bytes(first ? WithoutUtf8Bom(record) : record);
        if (encoding != CsvEncoding::Cp932) bytes = EncodeCp932(bytes);
        AddressFields fields;
        if (layout) {
            if (first && layout->header) continue;
            MapCsvValues(SplitCsvRecord(bytes), *layout, fields);
        } else {
            fields = ParseCsvLine(bytes);
            std::string& birthday = fields[AddressField::Birthday];
            if (birthday.size() > 8)
                if (const auto digits = BirthdayDigits(DecodeCp932(birthday))) birthday = *digits;
        }
        bool any = false;
        for (int i = 0; i < kAddressFieldCount; ++i) {
            const auto field = static_cast<AddressField>(i);
            const std::string& value = fields.values[i];
            any = any || !value.empty();
            if (static_cast<int>(value.size()) <= SlotWidth(field)) continue;
            if (check.overlong++ < 15)
                check.shown.push_back(std::to_string(reader.FirstLine()) + "行目 " + FieldLabel(field) +
                                      ": " + LeftChars(DecodeCp932(value), 20));
        }
        if (any) ++check.withValues;
    }
    check.readFailed = read == LineRead::Error;
    return check;
}

void ExpectSameFit(const CsvFitCheck& got, const CsvFitCheck& expected)
{
    EXPECT_EQ(got.readFailed, expected.readFailed);
    EXPECT_EQ(got.records, expected.records);
    EXPECT_EQ(got.withValues, expected.withValues);
    EXPECT_EQ(got.overlong, expected.overlong);
    EXPECT_EQ(got.shown, expected.shown);
}

// The plain import: from the file's start, a record at a time, in the order of the file.
BatchResult PlainImport(AddressFile& file, const std::string& path, const ProgressFunction& progress,
                        CsvEncoding encoding, const CsvLayout* layout)
{
    CsvRecordReader reader(path);
    RecordMapper mapper(encoding, layout);
    return AppendFromRecords(
        file, [&reader](std::string_view& record) { return reader.Next(record); },
        [&mapper](std::string_view record, RawFieldViews& values) { return mapper.ToValues(record, values); },
        progress);
}

// What an import did: its result and the address file it left.
struct Imported {
    BatchResult result;
    std::string records;
};

template <typename Import>
Imported ImportInto(const std::string& dat, Import&& import)
{
    RemoveFile(dat);
    AddressFile file;
    EXPECT_TRUE(file.Open(dat));
    Imported imported;
    imported.result = import(file);
    file.Close();
    imported.records = ReadFileBytes(dat).value_or("");
    return imported;
}

// The same records and the same account of them. The lines read after a write that failed
// depend on when the failure was found, so they are compared only otherwise.
void ExpectSameImport(const Imported& got, const Imported& expected)
{
    EXPECT_EQ(got.result.opened, expected.result.opened);
    EXPECT_EQ(got.result.writeFailed, expected.result.writeFailed);
    EXPECT_EQ(got.result.readFailed, expected.result.readFailed);
    EXPECT_EQ(got.result.stopped, expected.result.stopped);
    if (!expected.result.writeFailed) {
        EXPECT_EQ(got.result.linesRead, expected.result.linesRead);
    }
    EXPECT_EQ(got.result.lastLineStored, expected.result.lastLineStored);
    EXPECT_EQ(got.result.records, expected.result.records);
    EXPECT_EQ(got.result.lastExamined, expected.result.lastExamined);
    EXPECT_TRUE(got.records == expected.records) << "the records differ";
}

// A file with quoted values of nineteen long lines, the longest a quote may hold, among
// ordinary records.
std::string HeldValuesCsv()
{
    std::string held = "\"";
    for (int i = 0; i < 18; ++i) held += std::string(3000, 'a' + i) + "\n";
    held += "end\",x\n";
    std::string around;
    for (int i = 0; i < 400; ++i)
        around += "氏名" + std::to_string(i) + ",,,1960/04/01," + std::string(90, 'z') + "\n";
    return EncodeCp932(around + held + around + held + around + held + around);
}

// A write budget for the address file: writes fail (a full disk) once it is spent.
size_t writeBudget = 0;
int SpendWriteBudget(int, size_t& size)
{
    if (writeBudget == 0) return ENOSPC;
    size = std::min(size, writeBudget);
    writeBudget -= size;
    return 0;
}
int FailSync(int)
{
    return EIO;
}

// Columns of a spreadsheet, some unused, some joined, after a header row.
CsvLayout SpreadsheetLayout()
{
    CsvLayout layout;
    layout.fieldOfColumn = {3, 0, kUnusedColumn, 1, 1, 14, 12, 5};
    layout.header = true;
    return layout;
}

// Random files of the records, UTF-8 and CP932 by turns, and the file of held values.
std::vector<std::string> SampleFiles(unsigned seed, int rounds, int records)
{
    std::mt19937 random(seed);
    std::vector<std::string> files;
    for (int round = 0; round < rounds; ++round) files.push_back(RandomCsv(random, round % 2 == 0, records));
    files.push_back(HeldValuesCsv());
    return files;
}

}  // namespace

// Read in parts on several threads, a file gives the records of the plain import byte for
// byte, with the same lines counted: parts from a few bytes (most records cut, quoted values
// over line ends going on into later parts) to larger than the file, one maker and several.
TEST_F(CsvImportTest, TheImportInPartsWritesWhatThePlainImportWrites)
{
    const CsvLayout layout = SpreadsheetLayout();
    std::vector<std::string> files = SampleFiles(2828, 4, 600);
    files.push_back("");
    files.push_back("\xEF\xBB\xBF");
    for (size_t f = 0; f < files.size(); ++f) {
        WriteBytes("IN.CSV", files[f]);
        const CsvEncoding encoding = f % 2 == 0 && f < 4 ? CsvEncoding::Utf8 : CsvEncoding::Cp932;
        for (const CsvLayout* columns :
             {static_cast<const CsvLayout*>(nullptr), static_cast<const CsvLayout*>(&layout)}) {
            const Imported expected = ImportInto("PLAIN.DAT", [&](AddressFile& file) {
                return PlainImport(file, "IN.CSV", {}, encoding, columns);
            });
            for (const auto& [partBytes, makers] :
                 {std::pair{7LL, 4}, {100LL, 1}, {4096LL, 3}, {1LL << 20, 2}}) {
                SCOPED_TRACE("file " + std::to_string(f) + (columns ? " with a layout" : "") + ", parts of " +
                             std::to_string(partBytes) + ", makers " + std::to_string(makers));
                ExpectSameImport(ImportInto("OUT.DAT",
                                            [&](AddressFile& file) {
                                                return ImportCsvInParts(file, "IN.CSV", {}, encoding, columns,
                                                                        partBytes, makers);
                                            }),
                                 expected);
            }
        }
    }
}

// A stop, a write that fails partway and a sync that fails end the import in parts where
// they end the plain one, with the same records kept.
TEST_F(CsvImportTest, TheImportInPartsEndsWhereThePlainImportEnds)
{
    std::mt19937 random(29);
    WriteBytes("IN.CSV", RandomCsv(random, false, 20000));
    const auto both = [&](const ProgressFunction& progress, const std::function<void()>& prepare) {
        prepare();
        const Imported expected = ImportInto("PLAIN.DAT", [&](AddressFile& file) {
            return PlainImport(file, "IN.CSV", progress, CsvEncoding::Cp932, nullptr);
        });
        prepare();
        const Imported got = ImportInto("OUT.DAT", [&](AddressFile& file) {
            return ImportCsvInParts(file, "IN.CSV", progress, CsvEncoding::Cp932, nullptr, 3000, 3);
        });
        ExpectSameImport(got, expected);
        return got;
    };
    const Imported stopped = both([](std::int64_t) { return false; }, [] {});
    EXPECT_TRUE(stopped.result.stopped);
    EXPECT_EQ(stopped.result.records, 1);

    WatchWritesForTests(&SpendWriteBudget);
    for (const size_t budget : {size_t{0}, size_t{100}, size_t{7777 * kRecordSize + 300}}) {
        SCOPED_TRACE("budget " + std::to_string(budget));
        const Imported cut = both({}, [budget] { writeBudget = budget; });
        EXPECT_TRUE(cut.result.writeFailed);
        EXPECT_EQ(cut.result.records, static_cast<std::int64_t>(budget / kRecordSize));
    }
    WatchWritesForTests(nullptr);

    WatchSyncsForTests(&FailSync);
    const Imported unsynced = both({}, [] {});
    WatchSyncsForTests(nullptr);
    EXPECT_TRUE(unsynced.result.writeFailed);
    EXPECT_EQ(unsynced.result.records, 0);
}

// Checked in parts side by side, a file gives what the plain check from its start gives: the
// counts, and the first overlong values in file order with their lines' numbers, also where
// a part would start inside a quoted value over line ends.
TEST_F(CsvImportTest, TheFitCheckInPartsFindsWhatTheCheckFromTheStartFinds)
{
    const CsvLayout layout = SpreadsheetLayout();
    // The file of held values has them in the middle, where the halves and quarters start.
    const std::vector<std::string> files = SampleFiles(2727, 6, 3000);
    for (size_t f = 0; f < files.size(); ++f) {
        SCOPED_TRACE("file " + std::to_string(f));
        WriteBytes("IN.CSV", files[f]);
        const bool utf8 = f % 2 == 0 && f + 1 < files.size();
        const CsvEncoding encoding = utf8 ? CsvEncoding::Utf8 : CsvEncoding::Cp932;
        for (const CsvLayout* columns :
             {static_cast<const CsvLayout*>(nullptr), static_cast<const CsvLayout*>(&layout)}) {
            const CsvFitCheck expected = PlainFit("IN.CSV", encoding, columns);
            ASSERT_GT(expected.overlong, 15);
            for (const int parts : {1, 2, 3, 4, 7, 16, 40}) {
                SCOPED_TRACE("parts " + std::to_string(parts));
                ExpectSameFit(CheckCsvFitInParts("IN.CSV", encoding, columns, parts, parts), expected);
                if (columns) continue;
                // The encoding check finds the fit of a CP932 file in its own columns on the
                // way, and leaves it to the fit check for a UTF-8 file.
                const CsvEncodingCheck check = CheckCsvEncodingInParts("IN.CSV", parts, parts);
                ASSERT_EQ(check.cp932Fit.has_value(), !utf8);
                if (check.cp932Fit) ExpectSameFit(*check.cp932Fit, expected);
            }
        }
    }
    ExpectSameFit(CheckCsvFit("IN.CSV", CsvEncoding::Cp932, nullptr),
                  PlainFit("IN.CSV", CsvEncoding::Cp932, nullptr));
    ExpectSameFit(CheckCsvEncoding("IN.CSV").cp932Fit.value(), PlainFit("IN.CSV", CsvEncoding::Cp932, nullptr));
}

TEST_F(CsvImportTest, WritesTheRecordsOfThePlainReading)
{
    std::mt19937 random(27);
    for (int round = 0; round < 12; ++round) {
        const bool utf8 = round % 2 == 0;
        SCOPED_TRACE("round " + std::to_string(round));
        // Enough records for several blocks, which a thread of their own writes.
        WriteBytes("IN.CSV", RandomCsv(random, utf8, round < 2 ? 6000 : 300));
        const CsvEncoding encoding = utf8 ? CsvEncoding::Utf8 : CsvEncoding::Cp932;
        RemoveFile("OUT.DAT");
        AddressFile file;
        ASSERT_TRUE(file.Open("OUT.DAT"));
        const BatchResult result = ImportCsv(file, "IN.CSV", {}, encoding);
        file.Close();
        const std::string expected = PlainRecords("IN.CSV", encoding);
        EXPECT_EQ(result.records, static_cast<std::int64_t>(expected.size() / kRecordSize));
        ASSERT_EQ(ReadBytes("OUT.DAT"), expected);
    }
}

// The reading ahead ends with the import, however it ends: a read that fails is told as
// such, and a stop leaves only the records before it.
TEST_F(CsvImportTest, AReadThatFailsOrAStopEndsTheImportWhereItIs)
{
    AddressFile file;
    ASSERT_TRUE(file.Open("OUT.DAT"));
    // The kernel lists this file as a plain empty file, but reading it fails.
    const BatchResult failed = ImportCsv(file, "/proc/self/mem");
    EXPECT_TRUE(failed.readFailed);
    EXPECT_EQ(failed.records, 0);

    std::string csv;
    for (int i = 1; i <= 20000; ++i) csv += ",," + std::to_string(i) + "\r\n";
    WriteBytes("IN.CSV", csv);
    const BatchResult stopped = ImportCsv(file, "IN.CSV", [](std::int64_t) { return false; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(stopped.readFailed);
    EXPECT_EQ(stopped.records, 1);
    EXPECT_EQ(file.RecordCount(), 1);
}
