/*
 * Tests how the encoding of a CSV file is found and what import and export do with it.
 * CheckCsvEncoding is tried on small files with known answers, then on files over 5 MiB against
 * PlainCheck, a simple line-by-line version. The import tests queue the dialog answers before
 * calling ImportCsvFile, because the number and order of the messages show which questions were
 * asked. What was stored is then read back through the address file.
 */
#include "address/csv_encoding.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "address/address_conversion.h"
#include "address/csv_export.h"
#include "address/csv_import.h"
#include "core/cp932.h"
#include "core/line_file.h"
#include "core/utf8.h"
#include "tests/address/address_fixture.h"
#include "tests/support/test_world.h"

namespace {

// The file starts out closed, and a test that imports opens it first. It is declared before book
// because members are built in that order and book is given it; what an import through book stores
// can then be read through file.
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
    // A mark settles the matter alone, even with a stray \xFF after it. Without one, lines beyond
    // ASCII have to speak for UTF-8: pure ASCII reads the same in both encodings and counts as
    // CP932. \xE5 opens a three-byte character, so \xE5\xB1 lacks its last byte.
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
    // The order is that of first appearance, and the second 🍣 adds nothing. 髙 is absent because
    // CP932 has a code for it.
    EXPECT_EQ(check.unencodable, (std::vector<std::string>{"🍣", "😀", "한", "국"}));
}

TEST_F(CsvEncodingTest, ImportAsksAndConvertsUtf8)
{
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    WriteBytes("IN.CSV", "\xEF\xBB\xBF\"S\",\"\",\"山田 太郎\"\r\n,,髙橋🍣\r\n");
    // One answer for each message: OK to the first, Yes to reading the file as UTF-8, OK to the
    // list of characters that will be lost.
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Yes, DialogAnswer::Ok};
    ImportCsvFile(book, "IN.CSV");
    ASSERT_EQ(world.dialogs.messages.size(), 3u);
    EXPECT_EQ(world.dialogs.messages[1].buttons, DialogButtons::YesNo);
    EXPECT_NE(world.dialogs.messages[2].text.find("🍣"), std::string::npos);
    ASSERT_EQ(file.RecordCount(), 2);
    const AddressFields first = DecodeRecord(*file.ReadRecord(1));
    EXPECT_EQ(first[AddressField::Id], "S");  // the byte order mark is not part of the ID
    EXPECT_EQ(first[AddressField::Name], "山田 太郎");
    // 髙 survives the conversion; 🍣 has no CP932 code and is stored as a question mark.
    EXPECT_EQ(NameOf(file, 2), "髙橋?");
}

TEST_F(CsvEncodingTest, NothingIsWrittenWhenTheUserStopsAtTheList)
{
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    WriteBytes("IN.CSV", ",,🍣\r\n");
    // Cancel comes at the third message, after UTF-8 was accepted, so the list has to be shown
    // before the first record is written.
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
    // The name starts at byte 12 of the record. The raw bytes are compared because decoding them
    // as CP932 would give other characters than 山田.
    EXPECT_EQ(std::string(record.data() + 12, utf8Name.size()), utf8Name);  // the bytes as they were

    // A CP932 file is imported without the question.
    world.dialogs.messages.clear();
    world.dialogs.answers = {DialogAnswer::Ok};
    WriteBytes("IN.CSV", EncodeCp932(",,山田\r\n"));
    ImportCsvFile(book, "IN.CSV");
    EXPECT_EQ(world.dialogs.messages.size(), 1u);
    // The first import left its record in place, so this one is number 2.
    EXPECT_EQ(NameOf(file, 2), "山田");
}

TEST_F(CsvEncodingTest, Utf8ExportWithAMarkReadsBackThroughImport)
{
    WriteBytes("JYUSHO.DAT", RecordBytes(NamedFields("山田")) + RecordBytes(NamedFields("ﾔﾏﾀﾞ")));
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    ASSERT_EQ(ExportCsv(file, "OUT.CSV", 1, {}, CsvEncoding::Utf8WithBom).records, 2);
    // The second export goes to the same path and appends, which gives four lines in the end and a
    // chance for a second mark to slip in between.
    ASSERT_EQ(ExportCsv(file, "OUT.CSV", 1, {}, CsvEncoding::Utf8WithBom).records, 2);
    // A CSV in another folder than the working one gets its mark too.
    const std::filesystem::path elsewhere =
        std::filesystem::temp_directory_path() / ("tomoka-bom-" + std::to_string(::getpid()) + ".csv");
    // The export appends to a file that exists, so a leftover of the same name has to go first.
    std::filesystem::remove(elsewhere);
    EXPECT_EQ(ExportCsv(file, elsewhere.string(), 1, {}, CsvEncoding::Utf8WithBom).records, 2);
    // The ID is empty, so the first byte after the three of the mark is the comma that ends it.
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
    // All fields are compared, so a mark left in the first column would show up as an ID.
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
    // The braces make a list with the single element 6, the line number, not six zeros. Five UTF-8
    // lines outvote one, so the CP932 line is the one reported.
    EXPECT_EQ(check.notUtf8.first, std::vector<std::int64_t>{6});
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Yes, DialogAnswer::Cancel};
    ImportCsvFile(book, "IN.CSV");
    ASSERT_EQ(world.dialogs.messages.size(), 3u);
    EXPECT_NE(world.dialogs.messages[2].text.find("UTF-8として読めない"), std::string::npos);
    // The line break in front ties the match to the start of a row, so a number such as 16 would
    // not pass for 6.
    EXPECT_NE(world.dialogs.messages[2].text.find("\n6行目"), std::string::npos);
    EXPECT_EQ(file.RecordCount(), 0);

    // A CP932 file with a byte that is text in neither: named by its line, and on OK read.
    WriteBytes("IN.CSV", EncodeCp932(",,山田\r\n,,佐藤\r\n") + ",,\xA0\r\n");
    world.dialogs.messages.clear();
    // No answer for a UTF-8 question is queued: none of the three lines is valid UTF-8, so the
    // second message is already the list of unreadable lines.
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    ImportCsvFile(book, "IN.CSV");
    ASSERT_EQ(world.dialogs.messages.size(), 2u);
    EXPECT_NE(world.dialogs.messages[1].text.find("Shift-JISとして読めない"), std::string::npos);
    EXPECT_NE(world.dialogs.messages[1].text.find("\n3行目"), std::string::npos);
    EXPECT_EQ(file.RecordCount(), 3);
}

namespace {

// The check as it reads a file line by line from the start, for comparing.
CsvEncodingCheck PlainCheck(std::string_view bytes)
{
    CsvEncodingCheck check;
    std::vector<std::string> lines = SplitLines(bytes);
    std::int64_t utf8Lines = 0;
    bool bom = false;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string_view text = lines[n];
        if (n == 0 && text.starts_with(kUtf8Bom)) {
            bom = true;
            text.remove_prefix(kUtf8Bom.size());
        }
        // An ASCII line is the same in both encodings, so it has no vote and nothing to report. It
        // still takes up a line number.
        if (std::all_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            continue;
        const auto number = static_cast<std::int64_t>(n + 1);
        // DecodeCp932 puts U+FFFD where bytes are no CP932 text. This is noted for UTF-8 files
        // too, since both lists are compared later.
        if (DecodeCp932(text).find("\xEF\xBF\xBD") != std::string::npos) check.notCp932.Add(number);
        bool valid = true;
        std::vector<std::string> characters;
        // The step is the length of the character just added: "aé" is visited at 0 and 1 and ends
        // at 3. If the very first character is broken, the list is empty and back() must not be
        // called; the step is then 0 and valid ends the loop.
        for (size_t i = 0; i < text.size() && valid; i += characters.empty() ? 0 : characters.back().size()) {
            const size_t length = Utf8SequenceLength(text, i);
            valid = length > 0;
            if (valid) characters.emplace_back(text.substr(i, length));
        }
        if (!valid) {
            check.notUtf8.Add(number);
            // One broken character drops the whole line, so the valid characters before it never
            // reach the unencodable list.
            continue;
        }
        ++utf8Lines;
        for (const std::string& c : characters)
            if (!CanEncodeCp932(c) &&
                std::find(check.unencodable.begin(), check.unencodable.end(), c) == check.unencodable.end())
                check.unencodable.push_back(c);
    }
    // The mark wins outright; otherwise UTF-8 needs more valid lines than broken ones. A tie such
    // as 1 to 1, or 0 to 0 for pure ASCII, goes to CP932.
    check.looksUtf8 = bom || utf8Lines > check.notUtf8.count;
    // The list matters only when text is converted from UTF-8, so it is empty for a CP932 file.
    if (!check.looksUtf8) check.unencodable.clear();
    return check;
}

}  // namespace

// A large file is checked in two halves side by side: the lines are numbered, listed and
// counted as a check from the start would, whatever the line ends around the middle.
TEST_F(CsvEncodingTest, ALargeFileIsCheckedAsAWhole)
{
    const std::vector<std::string> pieces = {"a,b", "\"山田\"", "ｱｲ", "é",
                                             "abcdefghijklmnopqrstuvwxyz0123456789"};
    const std::vector<std::string> ends = {"\r\n", "\n", "\r", "\r\n\r\n"};
    // Bytes that are neither UTF-8 nor CP932, a character CP932 lacks, and where they go in.
    const std::vector<std::string> invalid = {"\xFF", "\xA0", "\xFD\x81"};
    // The file ends just above 5 MiB, so its middle is near 2560 KiB. The places at 2500 and 2600
    // KiB lie close on either side of it, the other two well inside each half, so line numbers
    // from both halves are put to the test.
    const std::vector<size_t> invalidAt = {1 << 20, 2500 << 10, 2600 << 10, 4 << 20};
    const std::vector<std::string> thai = {"ก", "ข", "ค", "ง"};
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(4);
    for (const bool utf8 : {true, false}) {
        std::string bytes = utf8 ? std::string(kUtf8Bom) : "";
        for (size_t next = 0; bytes.size() < (5u << 20);) {
            // With no pieces at all, an "\r" from one pass can meet an "\n" from the next and form
            // a single line end.
            for (size_t n = random() % 6; n > 0; --n)
                bytes +=
                    utf8 ? pieces[random() % pieces.size()] : EncodeCp932(pieces[random() % pieces.size()]);
            if (next < invalidAt.size() && bytes.size() > invalidAt[next]) {
                bytes += invalid[next % invalid.size()] + "\r\n";
                // The Thai character goes after the line end because characters on a line with
                // broken bytes are not listed. Each of the four is new, so the list must join the
                // finds of both halves in file order.
                if (utf8) bytes += thai[next];
                ++next;
            }
            bytes += ends[random() % ends.size()];
        }
        WriteBytes("IN.CSV", bytes);
        const CsvEncodingCheck expected = PlainCheck(bytes);
        ASSERT_EQ(expected.looksUtf8, utf8);
        // Each of the four insertions ends its own line, hence 4. This makes sure the comparison
        // below has something to find.
        ASSERT_EQ((utf8 ? expected.notUtf8 : expected.notCp932).count, 4);
        const CsvEncodingCheck check = CheckCsvEncoding("IN.CSV");
        EXPECT_FALSE(check.readFailed);
        EXPECT_EQ(check.looksUtf8, expected.looksUtf8);
        EXPECT_EQ(check.notUtf8.first, expected.notUtf8.first);
        EXPECT_EQ(check.notUtf8.count, expected.notUtf8.count);
        EXPECT_EQ(check.notCp932.first, expected.notCp932.first);
        EXPECT_EQ(check.notCp932.count, expected.notCp932.count);
        EXPECT_EQ(check.unencodable, expected.unencodable);
    }
}

// Values too long for their slots are listed before anything is written, whether the list
// comes with the encoding check (a CP932 file in the own columns) or from a reading of its own
// (a UTF-8 file); stopping there writes nothing, going on cuts the values at their slots.
TEST_F(CsvEncodingTest, ValuesTooLongAreListedInEitherEncodingBeforeAnythingIsWritten)
{
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    const std::string name = "山田" + std::string(60, 'x');
    const std::string lines = "\"1\",\"\",\"短い\"\r\n\"2\",\"\",\"" + name + "\"\r\n";
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "CP932");
        WriteBytes("IN.CSV", utf8 ? lines : EncodeCp932(lines));
        // The messages that come before the list of long values: a UTF-8 file has the encoding
        // question as well.
        const std::vector<DialogAnswer> asked =
            utf8 ? std::vector{DialogAnswer::Ok, DialogAnswer::Yes} : std::vector{DialogAnswer::Ok};
        world.dialogs.messages.clear();
        world.dialogs.answers.assign(asked.begin(), asked.end());
        world.dialogs.answers.push_back(DialogAnswer::Cancel);
        // The second pass starts with the two records of the first, so counts are taken relative
        // to this.
        const std::int32_t before = file.RecordCount();
        ImportCsvFile(book, "IN.CSV");
        ASSERT_EQ(world.dialogs.messages.size(), asked.size() + 1);
        const std::string& list = world.dialogs.messages.back().text;
        EXPECT_NE(list.find("欄に入りきらない"), std::string::npos) << list;
        EXPECT_NE(list.find("2行目"), std::string::npos) << list;
        EXPECT_EQ(list.find("1行目"), std::string::npos) << list;
        EXPECT_EQ(file.RecordCount(), before);

        world.dialogs.messages.clear();
        world.dialogs.answers.assign(asked.begin(), asked.end());
        world.dialogs.answers.push_back(DialogAnswer::Ok);
        world.dialogs.answers.push_back(DialogAnswer::Ok);
        ImportCsvFile(book, "IN.CSV");
        ASSERT_EQ(file.RecordCount(), before + 2);
        EXPECT_EQ(NameOf(file, before + 1), "短い");
        // The slot holds 40 bytes of CP932: 4 for 山田 and 36 for the x's. In UTF-8 山田 takes 6
        // bytes, so the same result in both passes shows that the cut is made after conversion.
        EXPECT_EQ(NameOf(file, before + 2), "山田" + std::string(36, 'x'));
        EXPECT_NE(world.dialogs.messages.back().text.find("2行を読み、2件追加しました。"), std::string::npos);
    }
}
