// The export of a file of many pieces (made on other threads, written in order) against the
// lines the plain path builds record by record.
#include "address/csv_export.h"

#include <gtest/gtest.h>

#include "address/csv_line.h"
#include "tests/address/address_fixture.h"
#include "tests/support/test_world.h"

namespace {

constexpr int kRecords = 5000;  // several pieces of either thread

// Records of every kind: deleted ones, quotes and commas, codes and readings going on in the
// record's tail, leading blanks; the last two deleted, and a cut record at the end.
std::string ManyRecords()
{
    std::string bytes;
    for (int i = 1; i <= kRecords; ++i) {
        AddressFields fields = NamedFields("名前 " + std::to_string(i), "03-" + std::to_string(i));
        fields[AddressField::Notes1] = i % 3 == 0 ? "a,\"b\"" : "";
        fields[AddressField::PostalCode] = i % 5 == 0 ? "100-0001" : "1000";
        fields[AddressField::Furigana] = i % 11 == 0 ? "やまだたろうえもんのすけ" : "ﾔﾏﾀﾞ";
        fields[AddressField::Address] = i % 13 == 0 ? "  東京都" : "東京都";
        bytes += RecordBytes(fields, i % 7 == 0 || i > kRecords - 2);
    }
    return bytes;
}

// The lines of the live records among the first count, as the plain path builds them.
std::string PlainLines(const std::string& records, int count, int mode, bool utf8)
{
    std::string lines;
    for (int i = 0; i < count; ++i) {
        const std::string_view record =
            std::string_view(records).substr(static_cast<size_t>(i) * kRecordSize, kRecordSize);
        if (!IsLive(record)) continue;
        ContinuedValueStore joined;
        std::string line;
        AppendCsvLine(RawFieldsOf(record, joined), mode, line);
        lines += (utf8 ? DecodeCp932(line) : line) + "\r\n";
    }
    return lines;
}

class CsvExportTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        records = ManyRecords();
        WriteBytes("JYUSHO.DAT", records + "cut record");
        ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    }
    std::string records;
    AddressFile file;
};

}  // namespace

TEST_F(CsvExportTest, ManyPiecesComeOutAsThePlainLinesInOrder)
{
    for (const int mode : {kCsvQuoted, kCsvBare})
        for (const CsvEncoding encoding : {CsvEncoding::Cp932, CsvEncoding::Utf8}) {
            SCOPED_TRACE("mode " + std::to_string(mode));
            RemoveFile("OUT.CSV");
            const BatchResult result = ExportCsv(file, "OUT.CSV", mode, {}, encoding);
            const std::string expected = PlainLines(records, kRecords, mode, encoding == CsvEncoding::Utf8);
            EXPECT_EQ(ReadBytes("OUT.CSV"), expected);
            // The cut record at the end cannot be read: what came before it is out.
            EXPECT_TRUE(result.readFailed);
            EXPECT_FALSE(result.writeFailed);
            EXPECT_EQ(result.lastExamined, kRecords);
            EXPECT_EQ(result.lastLive, 4997);  // 4998 is a seventh
            EXPECT_EQ(result.records, kRecords - kRecords / 7 - 2);
        }
}

TEST_F(CsvExportTest, AStopKeepsTheLinesUpToWhereItWasTold)
{
    std::vector<std::int64_t> told;
    const BatchResult result = ExportCsv(file, "OUT.CSV", kCsvQuoted, [&](std::int64_t position) {
        told.push_back(position);
        return false;
    });
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(result.readFailed);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(result.lastExamined, told[0]);
    EXPECT_LT(result.lastExamined, kRecords);
    EXPECT_EQ(ReadBytes("OUT.CSV"), PlainLines(records, result.lastExamined, kCsvQuoted, false));
    EXPECT_EQ(static_cast<std::int64_t>(ReadCp932Lines("OUT.CSV").size()), result.records);
}

TEST_F(CsvExportTest, AnExceptionFromTheProgressEndsTheExportAndGoesOn)
{
    // As memory that runs out in the window would: the threads are stopped and joined, the
    // exception reaches the caller, and the file holds whole lines.
    EXPECT_THROW(ExportCsv(file, "OUT.CSV", kCsvQuoted, [](std::int64_t) -> bool { throw std::bad_alloc(); }),
                 std::bad_alloc);
    const std::string csv = ReadBytes("OUT.CSV");
    EXPECT_EQ(csv, PlainLines(records, kRecords, kCsvQuoted, false).substr(0, csv.size()));
    EXPECT_TRUE(csv.empty() || csv.substr(csv.size() - 2) == "\r\n");
}
