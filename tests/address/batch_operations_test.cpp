#include <gtest/gtest.h>

#include "address/address_search.h"
#include "address/card_mark_carry_over.h"
#include "address/csv_export.h"
#include "address/csv_import.h"
#include "address/csv_line.h"
#include "address/log_extraction.h"
#include "tests/address/address_fixture.h"
#include "tests/support/test_world.h"

namespace {

class BatchTest : public TempDirTest {
protected:
    void Open(const std::string& bytes)
    {
        WriteBytes("JYUSHO.DAT", bytes);
        ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    }
    AddressFile file;
};

AddressFields Full(const std::string& name)
{
    AddressFields fields;
    const char* values[] = {"S",  "19991225", "",   "03-1234-5678", "090,1", "100001", "東京都 \"千代田\"区",
                            "n1", "n2",       "n3", "n4",           "ﾔﾏﾀﾞ",  "1",      "",
                            "3"};
    for (int i = 0; i < kAddressFieldCount; ++i) fields.values[i] = values[i];
    fields[AddressField::Name] = name;
    return fields;
}

}  // namespace

TEST_F(BatchTest, ExportEraseImportDropsDeletedRecordsAndKeepsTheRest)
{
    for (const int mode : {kCsvQuoted, kCsvBare}) {
        Open(RecordBytes(Full("山田")) + RecordBytes(Full("gone"), true) + RecordBytes(Full("a,\"b\"")) +
             RecordBytes(AddressFields{}));
        RemoveFile("OUT.CSV");
        const BatchResult exported = ExportCsv(file, "OUT.CSV", mode);
        EXPECT_EQ(exported.records, 3);
        EXPECT_EQ(exported.lastExamined, 4);
        EXPECT_EQ(exported.lastLive, 4);
        EXPECT_EQ(ReadCp932Lines("OUT.CSV").size(), 3u);

        file.Close();
        RemoveFile("JYUSHO.DAT");
        ASSERT_TRUE(file.Open("JYUSHO.DAT"));
        const BatchResult imported = ImportCsv(file, "OUT.CSV");
        EXPECT_EQ(imported.records, 3);
        ASSERT_EQ(file.RecordCount(), 3);
        EXPECT_EQ(DecodeRecord(*file.ReadRecord(1)), Full("山田"));
        EXPECT_EQ(DecodeRecord(*file.ReadRecord(2)), Full("a,\"b\""));
        EXPECT_EQ(DecodeRecord(*file.ReadRecord(3)), AddressFields{});
    }
}

TEST_F(BatchTest, ExportAppendsAndReportsAFileThatCannotBeOpened)
{
    Open(FixtureBytes({"a"}));
    WriteBytes("OUT.CSV", "old\r\n");
    ExportCsv(file, "OUT.CSV", kCsvBare);
    EXPECT_EQ(ReadBytes("OUT.CSV"), "old\r\n,,a,,,,,,,,,,,,\r\n");
    EXPECT_FALSE(ExportCsv(file, "no/such/dir/OUT.CSV", kCsvBare).opened);
}

TEST_F(BatchTest, ImportTakesEveryLineWhateverItHolds)
{
    Open(FixtureBytes({"old"}) + "tail");
    const std::string huge(100000, 'x');
    WriteBytes("IN.CSV", "a,b,c\r\n\r\n" + huge + "," + huge + "\r" +
                             "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n" +
                             std::string("\"open,quote\n\0\xff\x81,", 16) + "\r\n" + EncodeCp932("\"漢字\"") +
                             std::string(10, ','));
    const BatchResult result = ImportCsv(file, "IN.CSV");
    // The quote left open takes in the lines up to the next quote.
    EXPECT_EQ(result.records, 5);
    ASSERT_EQ(file.RecordCount(), 6);
    EXPECT_EQ(file.Length(), 6 * 512);
    EXPECT_EQ(NameOf(file, 1), "old");
    const AddressFields abc = DecodeRecord(*file.ReadRecord(2));
    EXPECT_EQ(abc[AddressField::Id], "a");
    EXPECT_EQ(abc[AddressField::Birthday], "b");
    EXPECT_EQ(abc[AddressField::Name], "c");
    EXPECT_EQ(DecodeRecord(*file.ReadRecord(3)), AddressFields{});
    EXPECT_EQ(DecodeRecord(*file.ReadRecord(4))[AddressField::Birthday], std::string(8, 'x'));
    EXPECT_EQ(DecodeRecord(*file.ReadRecord(5))[AddressField::CardMark3], "1");  // column 15 of "1..16"
    const AddressFields open = DecodeRecord(*file.ReadRecord(6));
    EXPECT_EQ(open[AddressField::Id], "o");
    EXPECT_EQ(open[AddressField::Birthday], "漢字\"");  // the quote before it closed the open one
    EXPECT_FALSE(ImportCsv(file, "MISSING.CSV").opened);
}

TEST_F(BatchTest, ImportStoppedHalfwayKeepsWhatWasAppended)
{
    Open("");
    std::string csv;
    for (int i = 0; i < 20000; ++i) csv += "a,b," + std::to_string(i) + "\r\n";
    WriteBytes("IN.CSV", csv);
    const BatchResult result = ImportCsv(file, "IN.CSV", [](std::int64_t) { return false; });
    EXPECT_EQ(result.records, 1);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(file.RecordCount(), result.records);
    EXPECT_EQ(result.records, result.linesRead);
    EXPECT_EQ(NameOf(file, static_cast<int>(result.records)), std::to_string(result.records - 1));
}

TEST_F(BatchTest, CarryOverShiftsMarksOfLiveRecordsOnly)
{
    AddressFields marked;
    marked[AddressField::CardMark1] = "1";
    marked[AddressField::CardMark2] = "2";
    const std::string deleted = RecordBytes(marked, true);
    Open(RecordBytes(marked) + deleted + "partial");
    const BatchResult result = CarryOverCardMarks(file);
    EXPECT_EQ(result.records, 1);
    const AddressFields shifted = DecodeRecord(*file.ReadRecord(1));
    EXPECT_EQ(shifted[AddressField::CardMark1], "");
    EXPECT_EQ(shifted[AddressField::CardMark2], "1");
    EXPECT_EQ(shifted[AddressField::CardMark3], "2");
    EXPECT_EQ(ReadBytes("JYUSHO.DAT").substr(512), deleted + "partial");
}

TEST_F(BatchTest, ExtractionAppendsOneRecordPerNameLine)
{
    Open(FixtureBytes({"old"}));
    std::string longAddress(80, 'a');
    WriteCp932Lines("LOG.TXT", {"hello", "$N山田$T03-1234$Y100", "$T99$N鈴木", "$T1$Y2 no name",
                                "$N佐藤$A" + longAddress, std::string(100000, '$')});
    const BatchResult result = ExtractFromLog(file, "LOG.TXT");
    EXPECT_EQ(result.records, 3);
    EXPECT_EQ(result.linesRead, 6);
    ASSERT_EQ(file.RecordCount(), 4);
    AddressFields first;
    first[AddressField::Name] = "山田";
    first[AddressField::Phone1] = "03-1234";
    first[AddressField::PostalCode] = "100";
    EXPECT_EQ(DecodeRecord(*file.ReadRecord(2)), first);
    EXPECT_EQ(DecodeRecord(*file.ReadRecord(3)), NamedFields("鈴木"));
    EXPECT_EQ(DecodeRecord(*file.ReadRecord(4))[AddressField::Address], std::string(70, 'a'));
    EXPECT_FALSE(ExtractFromLog(file, "MISSING.TXT").opened);
}

TEST_F(BatchTest, SearchComparesWholeCharactersOfLiveRecords)
{
    // "宴" is 0x89 0x83 and "カ" 0x83 0x4A: a byte match of 0x83 0x4A starting in the middle of
    // "宴" (0x89 0x83, 0x4A = "J") must not count.
    Open(RecordBytes(NamedFields("宴J")) + RecordBytes(NamedFields("削除済み"), true) +
         RecordBytes(NamedFields("ab", "cd")) + RecordBytes(NamedFields("カ")) + "tail");
    const auto find = [&](const std::string& utf8, std::int32_t from) {
        return FindText(file, EncodeCp932(utf8), from);
    };
    EXPECT_EQ(find("カ", 1).recordNo, 4);
    // The partial tail is record 5: it exists but cannot be read.
    EXPECT_EQ(find("削除", 1).status, SearchResult::ReadError);
    EXPECT_EQ(find("削除", 1).recordNo, 4);
    EXPECT_EQ(find("ab", 1).recordNo, 3);
    EXPECT_EQ(find("ab", 4).status, SearchResult::ReadError);
    // Blanks count, and a match may run from the name into the next field.
    EXPECT_EQ(find("ab" + std::string(38, ' ') + "cd", 1).recordNo, 3);
    EXPECT_EQ(find("ab ", 1).status, SearchResult::Found);
}

TEST_F(BatchTest, BadAddressFilesNeverStopAScan)
{
    std::string random(512 * 20 + 77, '\0');
    unsigned seed = 7;
    for (char& c : random) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    for (const std::string& bytes : {std::string(512 * 20, '\xff'), random, std::string(333, 'x')}) {
        file.Close();
        Open(bytes);
        RemoveFile("OUT.CSV");
        const std::int32_t count = file.RecordCount();
        EXPECT_EQ(ExportCsv(file, "OUT.CSV", kCsvQuoted).lastExamined, count);
        EXPECT_NE(FindText(file, "needle not there", 1).status, SearchResult::Found);
        CarryOverCardMarks(file);
        EXPECT_EQ(file.Length(), static_cast<long long>(bytes.size()));
    }
}

TEST_F(BatchTest, SevenDigitCodesAndLongReadingsGoThroughCsvWhole)
{
    AddressFields modern = Full("山田");
    modern[AddressField::PostalCode] = "100-0001";
    modern[AddressField::Furigana] = "やまだたろうえもんのすけ";
    Open(RecordBytes(modern));
    RemoveFile("OUT.CSV");
    ExportCsv(file, "OUT.CSV", kCsvBare);
    ASSERT_EQ(ReadCp932Lines("OUT.CSV").size(), 1u);
    EXPECT_NE(ReadCp932Lines("OUT.CSV")[0].find(",100-0001,"), std::string::npos);
    file.Close();
    RemoveFile("JYUSHO.DAT");
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    ImportCsv(file, "OUT.CSV");
    EXPECT_EQ(DecodeRecord(*file.ReadRecord(1)), modern);
}

TEST_F(BatchTest, SearchFindsASevenDigitCodeAndALongReadingWhole)
{
    AddressFields modern = NamedFields("山田");
    modern[AddressField::PostalCode] = "100-0001";
    modern[AddressField::Furigana] = "やまだたろうえもん";
    AddressFields gone = modern;
    gone[AddressField::PostalCode] = "999-8888";
    Open(RecordBytes(NamedFields("鈴木")) + RecordBytes(gone, true) + RecordBytes(modern) +
         RecordBytes(gone));
    const auto find = [&](const std::string& utf8, std::int32_t from) {
        return FindText(file, EncodeCp932(utf8), from);
    };
    EXPECT_EQ(find("100-0001", 1).recordNo, 3);
    EXPECT_EQ(find("たろうえもん", 1).recordNo, 3) << "across the end of the reading's slot";
    EXPECT_EQ(find("999-8888", 1).recordNo, 4) << "a deleted record is skipped";
    EXPECT_EQ(find("0001", 4).status, SearchResult::NotFound);
}
