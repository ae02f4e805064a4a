// CSV files from spreadsheets: header rows, other column orders, line breaks in cells, dates.
#include <gtest/gtest.h>

#include <string>

#include "address/address_conversion.h"
#include "address/birthday_forms.h"
#include "address/csv_import.h"
#include "address/csv_layout.h"
#include "address/csv_line.h"
#include "address/csv_records.h"
#include "core/cp932.h"
#include "tests/address/address_fixture.h"
#include "tests/support/test_world.h"

namespace {

class CsvSpreadsheetTest : public WorldTest {
protected:
    // Imports through the preview, which takes the guess (or what change makes of it).
    void Import(const std::string& path, const std::function<void(CsvLayout&)>& change = {})
    {
        ImportCsvFile(book, path, {}, [&](const CsvPreview& preview, const CsvLayout& guess) {
            ++previews;
            shown = preview;
            guessed = guess;
            CsvLayout chosen = guess;
            if (change) change(chosen);
            return std::optional<CsvLayout>(chosen);
        });
    }
    AddressFile file;
    AddressBook book{world.context, file};
    int previews = 0;
    CsvPreview shown;
    CsvLayout guessed;
};

int F(AddressField field)
{
    return static_cast<int>(field);
}

}  // namespace

TEST_F(CsvSpreadsheetTest, ASpreadsheetWithAHeaderAndLineBreaksInCellsImportsThroughThePreview)
{
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    WriteBytes("IN.CSV", ReadBytes(DataPath("csv/spreadsheet_utf8.csv")));
    // UTF-8?, then the list of what is too long, then the count at the end.
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Yes, DialogAnswer::Ok, DialogAnswer::Ok};
    Import("IN.CSV");
    ASSERT_EQ(previews, 1);
    ASSERT_EQ(shown.rows.size(), 3u);  // the header and two rows, the cell with a break as one
    EXPECT_EQ(shown.rows[1][3], "東京都千代田区千代田1-1 皇居前ビル3F");
    EXPECT_TRUE(guessed.header);
    const std::vector<int> expected = {F(AddressField::Name),       F(AddressField::Furigana),
                                       F(AddressField::PostalCode), F(AddressField::Address),
                                       F(AddressField::Phone1),     F(AddressField::Phone2),
                                       F(AddressField::Birthday),   F(AddressField::Notes1)};
    EXPECT_EQ(guessed.fieldOfColumn, expected);
    ASSERT_EQ(file.RecordCount(), 2);
    const AddressFields yamada = DecodeRecord(*file.ReadRecord(1));
    EXPECT_EQ(yamada[AddressField::Name], "山田 太郎");
    EXPECT_EQ(yamada[AddressField::Furigana], "ヤマダ タロウ");
    EXPECT_EQ(yamada[AddressField::PostalCode], "100-0001");
    EXPECT_EQ(yamada[AddressField::Address], "東京都千代田区千代田1-1 皇居前ビル3F");
    EXPECT_EQ(yamada[AddressField::Phone1], "03-1234-5678");
    EXPECT_EQ(yamada[AddressField::Phone2], "090-1111-2222");
    EXPECT_EQ(yamada[AddressField::Birthday], "19600401");
    EXPECT_EQ(yamada[AddressField::Notes1], "毎年、年賀状");
    const AddressFields sato = DecodeRecord(*file.ReadRecord(2));
    EXPECT_EQ(sato[AddressField::Birthday], "19851225");
    EXPECT_EQ(sato[AddressField::Notes1], "受付 9:00～18:00");
    const std::vector<std::string> texts = world.dialogs.Texts();
    EXPECT_EQ(texts.back(), "3行を読み、2件追加しました。");  // the header row is one of them
}

TEST_F(CsvSpreadsheetTest, TheChosenColumnsAreKeptForTheNextFileOfTheSameShape)
{
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    WriteBytes("IN.CSV", EncodeCp932("名前,メモ,電話\r\n山田,友人,03-1\r\n"));
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    // The user puts the memo into notes 3.
    Import("IN.CSV", [](CsvLayout& layout) { layout.fieldOfColumn[1] = F(AddressField::Notes3); });
    ASSERT_EQ(file.RecordCount(), 1);
    EXPECT_EQ(DecodeRecord(*file.ReadRecord(1))[AddressField::Notes3], "友人");
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    WriteBytes("NEXT.CSV", EncodeCp932("名前,メモ,電話\r\n佐藤,同僚,06-1\r\n"));
    Import("NEXT.CSV");
    EXPECT_EQ(guessed.fieldOfColumn[1], F(AddressField::Notes3));
    EXPECT_EQ(DecodeRecord(*file.ReadRecord(2))[AddressField::Notes3], "同僚");
    // Cancel in the preview writes nothing.
    world.dialogs.answers = {DialogAnswer::Ok};
    ImportCsvFile(book, "NEXT.CSV", {}, [](const CsvPreview&, const CsvLayout&) { return std::nullopt; });
    EXPECT_EQ(file.RecordCount(), 2);
}

TEST_F(CsvSpreadsheetTest, TheAddressBooksOwnFilesImportWithoutThePreview)
{
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    // A birthday that fits stays as typed, so an export reads back the same; a date too long
    // for the field becomes its digits.
    WriteBytes("IN.CSV", EncodeCp932("\"S\",\"1960/4/1\",\"山田\",,,,,,,,,,\"1\",,\r\na,1960/04/01,b\r\n"));
    world.dialogs.answers = {DialogAnswer::Ok};
    Import("IN.CSV");
    EXPECT_EQ(previews, 0);
    ASSERT_EQ(file.RecordCount(), 2);
    EXPECT_EQ(DecodeRecord(*file.ReadRecord(1))[AddressField::Birthday], "1960/4/1");
    EXPECT_EQ(DecodeRecord(*file.ReadRecord(1))[AddressField::CardMark1], "1");
    EXPECT_EQ(DecodeRecord(*file.ReadRecord(2))[AddressField::Birthday], "19600401");

    // Notes that speak of phones and addresses do not make the first record a header.
    WriteBytes(
        "OWN.CSV",
        EncodeCp932("\"1\",\"\",\"山田\",\"03-1\",,,\"東京都\",\"電話は夜に\",\"住所変更\",,,,,,\r\n"));
    world.dialogs.answers = {DialogAnswer::Ok};
    Import("OWN.CSV");
    EXPECT_EQ(previews, 0);
    ASSERT_EQ(file.RecordCount(), 3);
    EXPECT_EQ(DecodeRecord(*file.ReadRecord(3))[AddressField::Notes2], "住所変更");
}

TEST(CsvHeaderRow, EnglishHeadersNameTheirColumnOnlyAsWholeWords)
{
    const std::pair<std::vector<std::string>, bool> rows[] = {
        {{"", "", "name0"}, false},  // a record with only a name is no header
        {{"", "", "Kanamen"}, false}, {{"Name", "TEL1", "Address"}, true},
        {{"氏名", "電話番号"}, true}, {{"山田", "電話は夜に"}, false},
    };
    for (const auto& [row, header] : rows) EXPECT_EQ(IsHeaderRow(row), header) << row[row.size() - 1];
}

TEST_F(CsvSpreadsheetTest, WhatDoesNotFitIsListedBeforeAnythingIsWritten)
{
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    WriteBytes("IN.CSV", EncodeCp932("氏名,誕生日\r\n" + std::string(45, 'n') +
                                     ",そのうちいつか\r\n短い,1960-04-01\r\n"));
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Cancel};
    Import("IN.CSV");
    EXPECT_EQ(file.RecordCount(), 0);
    const std::vector<std::string> texts = world.dialogs.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[1].find("2行目 氏名: nnnn"), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find("2行目 誕生日: そのうちいつか"), std::string::npos) << texts[1];
    EXPECT_EQ(texts[1].find("3行目"), std::string::npos) << texts[1];  // the date became 19600401

    world.dialogs.messages.clear();
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok, DialogAnswer::Ok};
    Import("IN.CSV");
    EXPECT_EQ(file.RecordCount(), 2);
    EXPECT_EQ(world.dialogs.Texts().back(), "3行を読み、2件追加しました。");
}

TEST_F(CsvSpreadsheetTest, AMissingFileIsReportedAndAFileOfOnlyAMarkAddsNothing)
{
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    Import("MISSING.CSV");
    EXPECT_EQ(world.dialogs.Texts(),
              (std::vector<std::string>{"CSV読み込みますか", "ファイルを開けません。"}));
    for (const std::string& bytes :
         {std::string("\xEF\xBB\xBF"), std::string("\xEF\xBB\xBF\r\n"), std::string()}) {
        WriteBytes("IN.CSV", bytes);
        world.dialogs.messages.clear();
        world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Yes};
        Import("IN.CSV");
        EXPECT_EQ(file.RecordCount(), 0);
        EXPECT_EQ(previews, 0);
    }
}

TEST_F(CsvSpreadsheetTest, BirthdaysInCommonFormsBecomeEightDigits)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1960/4/1", "19600401"},
        {"1960/04/01", "19600401"},
        {"1960-04-01", "19600401"},
        {"1960.4.1", "19600401"},
        {"1960年4月1日", "19600401"},
        {"昭和35年4月1日", "19600401"},
        {"S35.4.1", "19600401"},
        {"s35/4/1", "19600401"},
        {"平成元年1月8日", "19890108"},
        {"H2.2.29", ""},
        {"R1.5.1", "20190501"},
        {"１９６０／４／１", "19600401"},
        {"2000/2/29", "20000229"},
        {"1900/2/29", ""},
        {"1960/13/1", ""},
        {"60/4/1", ""},
        {"1960/4", ""},
        {"いつか", ""},
        {"1960/4-1", ""},
        {"19600401", ""},
    };
    for (const auto& [text, digits] : cases) EXPECT_EQ(BirthdayDigits(text).value_or(""), digits) << text;
}

TEST_F(CsvSpreadsheetTest, QuotedValuesGoOnOverLineEnds)
{
    // The shapes of the usual CSV test cases: line breaks inside quotes (LF and CR LF),
    // doubled quotes beside them, commas inside quotes.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::vector<std::string>> records;
    };
    const Case cases[] = {
        {"newlines",
         "a,b,c\n1,2,3\n\"Once upon \na time\",5,6\n7,8,9\n",
         {{"a", "b", "c"}, {"1", "2", "3"}, {"Once upon  a time", "5", "6"}, {"7", "8", "9"}}},
        {"newlines with CR LF", "a,b\r\n\"x\r\ny\",2\r\n", {{"a", "b"}, {"x y", "2"}}},
        {"quotes and newlines",
         "a,b\n1,\"ha \n\"\"ha\"\" \nha\"\n3,4\n",
         {{"a", "b"}, {"1", "ha  \"ha\"  ha"}, {"3", "4"}}},
        {"comma in quotes",
         "first,last,address\nJohn,Doe,\"120 any st., Anytown\"\n",
         {{"first", "last", "address"}, {"John", "Doe", "120 any st., Anytown"}}},
        {"empty lines stay records", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
    };
    for (const Case& c : cases) {
        WriteBytes("IN.CSV", c.bytes);
        CsvRecordReader reader("IN.CSV");
        std::vector<std::vector<std::string>> records;
        std::string_view record;
        while (reader.Next(record) == LineRead::Line) records.push_back(SplitCsvRecord(record));
        EXPECT_EQ(records, c.records) << c.what;
    }
    // A quote left open by mistake takes in at most twenty lines.
    std::string stray = "\"open\n";
    for (int i = 0; i < 30; ++i) stray += "line" + std::to_string(i) + "\n";
    WriteBytes("IN.CSV", stray);
    CsvRecordReader reader("IN.CSV");
    std::string_view record;
    int count = 0;
    while (reader.Next(record) == LineRead::Line) ++count;
    EXPECT_EQ(count, 12);
}

// The same spreadsheet saved as Shift-JIS with CR LF, cells with line breaks and all: what the
// encoding check finds on the way about the values that do not fit is what the fit check finds
// reading the file from its start, however many parts it is read in.
TEST_F(CsvSpreadsheetTest, TheEncodingChecksFitOfAShiftJisSpreadsheetIsTheFitChecks)
{
    std::string crlf;
    for (const char c : DecodeCp932(EncodeCp932(ReadBytes(DataPath("csv/spreadsheet_utf8.csv")))))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteBytes("IN.CSV", EncodeCp932(crlf));
    const CsvFitCheck expected = CheckCsvFitInParts("IN.CSV", CsvEncoding::Cp932, nullptr, 1, 1);
    ASSERT_GT(expected.records, 2);
    for (const int parts : {1, 2, 3, 5}) {
        SCOPED_TRACE("parts " + std::to_string(parts));
        const CsvEncodingCheck check = CheckCsvEncodingInParts("IN.CSV", parts, parts);
        EXPECT_FALSE(check.looksUtf8);
        ASSERT_TRUE(check.cp932Fit.has_value());
        EXPECT_EQ(check.cp932Fit->records, expected.records);
        EXPECT_EQ(check.cp932Fit->withValues, expected.withValues);
        EXPECT_EQ(check.cp932Fit->overlong, expected.overlong);
        EXPECT_EQ(check.cp932Fit->shown, expected.shown);
        EXPECT_FALSE(check.cp932Fit->readFailed);
    }
}
