#include "address/csv_encoding.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "address/address_conversion.h"
#include "address/csv_export.h"
#include "address/csv_import.h"
#include "core/cp932.h"
#include "tests/address/address_fixture.h"
#include "tests/support/test_world.h"

namespace {

class CsvEncodingTest : public WorldTest {
protected:
    AddressFile file;
    AddressBook book{world.context, file};
};

}  // namespace

TEST_F(CsvEncodingTest, TellsUtf8FromCp932)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"UTF-8 without a mark", "\"山田\",\"東京都\"\r\n", true},
        {"UTF-8 with a mark", "\xEF\xBB\xBF,,a\r\n", true},
        {"UTF-8 with a mark and a stray byte", "\xEF\xBB\xBF,,\xFF\r\n", true},
        {"CP932 Japanese", EncodeCp932(",,山田,03-1234,,100-0001,東京都千代田区\r\n"), false},
        {"CP932 that is pure ASCII", ",,yamada,03-1234\r\n", false},
        {"half-width katakana", EncodeCp932(",,ﾔﾏﾀﾞ\r\n"), false},
        {"empty", "", false},
        {"overlong UTF-8 form", "\xC0\xAF\r\n", false},
        {"UTF-8 cut in the middle of a character", "\xE5\xB1\r\n", false},
    };
    for (const Case& c : cases) {
        WriteBytes("IN.CSV", c.bytes);
        const CsvEncodingCheck check = CheckCsvEncoding("IN.CSV");
        EXPECT_TRUE(check.opened) << c.name;
        EXPECT_EQ(check.looksUtf8, c.utf8) << c.name;
    }
    EXPECT_FALSE(CheckCsvEncoding("MISSING.CSV").opened);
}

TEST_F(CsvEncodingTest, ListsEachCharacterCp932CannotHoldOnce)
{
    WriteBytes("IN.CSV", ",,髙橋🍣,😀\r\n,,🍣 한국\r\n");
    const CsvEncodingCheck check = CheckCsvEncoding("IN.CSV");
    ASSERT_TRUE(check.looksUtf8);
    EXPECT_EQ(check.unencodable, (std::vector<std::string>{"🍣", "😀", "한", "국"}));
}

TEST_F(CsvEncodingTest, ImportAsksAndConvertsUtf8)
{
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    WriteBytes("IN.CSV", "\xEF\xBB\xBF\"S\",\"\",\"山田 太郎\"\r\n,,髙橋🍣\r\n");
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Yes, DialogAnswer::Ok};
    ImportCsvFile(book, "IN.CSV");
    ASSERT_EQ(world.dialogs.messages.size(), 3u);
    EXPECT_EQ(world.dialogs.messages[1].buttons, DialogButtons::YesNo);
    EXPECT_NE(world.dialogs.messages[2].text.find("🍣"), std::string::npos);
    ASSERT_EQ(file.RecordCount(), 2);
    const AddressFields first = DecodeRecord(*file.ReadRecord(1));
    EXPECT_EQ(first[AddressField::Id], "S");  // the byte order mark is not part of the ID
    EXPECT_EQ(first[AddressField::Name], "山田 太郎");
    EXPECT_EQ(NameOf(file, 2), "髙橋?");
}

TEST_F(CsvEncodingTest, NothingIsWrittenWhenTheUserStopsAtTheList)
{
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    WriteBytes("IN.CSV", ",,🍣\r\n");
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Yes, DialogAnswer::Cancel};
    ImportCsvFile(book, "IN.CSV");
    EXPECT_EQ(world.dialogs.messages.size(), 3u);
    EXPECT_EQ(file.RecordCount(), 0);
}

TEST_F(CsvEncodingTest, SayingNoReadsTheFileAsCp932AsBefore)
{
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    const std::string utf8Name = "山田";
    WriteBytes("IN.CSV", ",," + utf8Name + "\r\n");
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::No};
    ImportCsvFile(book, "IN.CSV");
    ASSERT_EQ(file.RecordCount(), 1);
    const auto record = *file.ReadRecord(1);
    EXPECT_EQ(std::string(record.data() + 12, utf8Name.size()), utf8Name);  // the bytes as they were

    // A CP932 file is imported without the question.
    world.dialogs.messages.clear();
    world.dialogs.answers = {DialogAnswer::Ok};
    WriteBytes("IN.CSV", EncodeCp932(",,山田\r\n"));
    ImportCsvFile(book, "IN.CSV");
    EXPECT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_EQ(NameOf(file, 2), "山田");
}

TEST_F(CsvEncodingTest, Utf8ExportWithAMarkReadsBackThroughImport)
{
    WriteBytes("JYUSHO.DAT", RecordBytes(NamedFields("山田")) + RecordBytes(NamedFields("ﾔﾏﾀﾞ")));
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    ASSERT_EQ(ExportCsv(file, "OUT.CSV", 1, {}, CsvEncoding::Utf8WithBom).records, 2);
    ASSERT_EQ(ExportCsv(file, "OUT.CSV", 1, {}, CsvEncoding::Utf8WithBom).records, 2);
    // A CSV in another folder than the working one gets its mark too.
    const std::filesystem::path elsewhere =
        std::filesystem::temp_directory_path() / ("tomoka-bom-" + std::to_string(::getpid()) + ".csv");
    std::filesystem::remove(elsewhere);
    EXPECT_EQ(ExportCsv(file, elsewhere.string(), 1, {}, CsvEncoding::Utf8WithBom).records, 2);
    EXPECT_EQ(ReadBytes(elsewhere.string()).substr(0, 4), "\xEF\xBB\xBF,");
    std::filesystem::remove(elsewhere);
    // One mark at the start only, even when the export appends.
    EXPECT_EQ(ReadBytes("OUT.CSV"),
              "\xEF\xBB\xBF,,山田,,,,,,,,,,,,\r\n,,ﾔﾏﾀﾞ,,,,,,,,,,,,\r\n"
              ",,山田,,,,,,,,,,,,\r\n,,ﾔﾏﾀﾞ,,,,,,,,,,,,\r\n");
    AddressFile back;
    ASSERT_TRUE(back.Open("BACK.DAT"));
    ImportCsv(back, "OUT.CSV", {}, CsvEncoding::Utf8);
    ASSERT_EQ(back.RecordCount(), 4);
    EXPECT_EQ(DecodeRecord(*back.ReadRecord(1)), NamedFields("山田"));
    EXPECT_EQ(DecodeRecord(*back.ReadRecord(2)), NamedFields("ﾔﾏﾀﾞ"));
}

TEST_F(CsvEncodingTest, TheWholeFileDecidesAndLinesNotInTheChosenEncodingAreListedFirst)
{
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    // Five UTF-8 names and one CP932 line at the end.
    std::string bytes;
    for (int i = 0; i < 5; ++i) bytes += ",,山田" + std::to_string(i) + "\r\n";
    bytes += EncodeCp932(",,佐藤\r\n");
    WriteBytes("IN.CSV", bytes);
    const CsvEncodingCheck check = CheckCsvEncoding("IN.CSV");
    EXPECT_TRUE(check.looksUtf8);
    EXPECT_EQ(check.notUtf8.first, std::vector<std::int64_t>{6});
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Yes, DialogAnswer::Cancel};
    ImportCsvFile(book, "IN.CSV");
    ASSERT_EQ(world.dialogs.messages.size(), 3u);
    EXPECT_NE(world.dialogs.messages[2].text.find("UTF-8として読めない"), std::string::npos);
    EXPECT_NE(world.dialogs.messages[2].text.find("\n6行目"), std::string::npos);
    EXPECT_EQ(file.RecordCount(), 0);

    // A CP932 file with a byte that is text in neither: named by its line, and on OK read.
    WriteBytes("IN.CSV", EncodeCp932(",,山田\r\n,,佐藤\r\n") + ",,\xA0\r\n");
    world.dialogs.messages.clear();
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    ImportCsvFile(book, "IN.CSV");
    ASSERT_EQ(world.dialogs.messages.size(), 2u);
    EXPECT_NE(world.dialogs.messages[1].text.find("Shift-JISとして読めない"), std::string::npos);
    EXPECT_NE(world.dialogs.messages[1].text.find("\n3行目"), std::string::npos);
    EXPECT_EQ(file.RecordCount(), 3);
}
