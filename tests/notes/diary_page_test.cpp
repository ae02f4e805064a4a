#include "notes/diary_page.h"

#include <unistd.h>

#include <filesystem>

#include "tests/support/test_world.h"

namespace {

using DiaryPageTest = TempDirTest;

TEST(DiaryFileNameTest, PadsMonthAndDayToTwoDigits)
{
    struct Case {
        const char *year, *month, *day, *name;
    };
    const Case cases[] = {
        {"1999", "12", "25", "19991225.NIK"},
        {"2000", "1", "9", "20000109.NIK"},
        {"2000", "01", "09", "20000109.NIK"},
        {"1999", "abc", "", "19990000.NIK"},
        {"1999", "7月", " 3", "19990703.NIK"},
        // A loaded page's name stays in the year box and goes in front.
        {"19991225.NIK", "12", "25", "19991225.NIK1225.NIK"},
    };
    for (const Case& c : cases) EXPECT_EQ(DiaryFileName(c.year, c.month, c.day), c.name) << c.year << c.month;
}

TEST(StepDateBoxTest, CountsUpAndWraps)
{
    struct Case {
        const char* text;
        long long wrapAbove;
        const char* next;
    };
    const Case cases[] = {
        {"12", 12, "1"}, {"11", 12, "12"},    {"8", 31, "9"},
        {"31", 31, "1"}, {"1999", 0, "2000"}, {"abc", 12, "1"},
        {"", 31, "1"},   {"-5", 12, "-4"},    {"99999999999999999999", 0, "9223372036854775807"},
    };
    for (const Case& c : cases) EXPECT_EQ(StepDateBox(c.text, c.wrapAbove), c.next) << c.text;
}

TEST(DiaryNameProblemTest, RefusesDirectoriesAndCharactersNoFileNameHolds)
{
    for (const char* good : {"19991225.NIK", "日記.NIK", "1999", "a b.NIK"})
        EXPECT_EQ(DiaryNameProblem(good), "") << good;
    EXPECT_EQ(DiaryNameProblem(""), "ファィル名を入れてください");
    for (const char* bad : {"../19991225.NIK", "/tmp/x.NIK", "sub/x.NIK", "a\\b.NIK", "C:x.NIK", "a*.NIK",
                            "a?.NIK", "a\"b", "a<b", "a>b", "a|b", "a\nb", "a\tb", ".", ".."})
        EXPECT_NE(DiaryNameProblem(bad), "") << bad;
}

TEST_F(DiaryPageTest, WritesTheTextUnchangedAndReadsItBackWhole)
{
    const std::string text = "今日は晴れ\n\n  散歩した";
    ASSERT_TRUE(WriteDiaryPage("19991225.NIK", text));
    // CR LF between lines, nothing after the last one.
    EXPECT_EQ(ReadBytes("19991225.NIK"),
              "\x8D\xA1\x93\xFA\x82\xCD\x90\xB0\x82\xEA\r\n\r\n  \x8E\x55\x95\xE0\x82\xB5\x82\xBD");
    const DiaryLoad load = ReadDiaryPage("19991225.NIK");
    EXPECT_EQ(load.status, DiaryLoadStatus::Loaded);
    EXPECT_EQ(load.text, text);
}

TEST_F(DiaryPageTest, PagesOverFortyThousandBytesLoadBackWhole)
{
    std::string text;
    while (text.size() < 80000) text += "日記の一行です。\n";
    ASSERT_TRUE(WriteDiaryPage("big.NIK", text));
    ASSERT_GT(FileSize("big.NIK"), 40000);
    const DiaryLoad load = ReadDiaryPage("big.NIK");
    EXPECT_EQ(load.status, DiaryLoadStatus::Loaded);
    EXPECT_EQ(load.text, text);
}

TEST_F(DiaryPageTest, RefusesPagesAboveTheLoadLimit)
{
    WriteBytes("huge.NIK", "");
    ASSERT_EQ(::truncate("huge.NIK", kDiaryPageMaxBytes + 1), 0);
    const DiaryLoad load = ReadDiaryPage("huge.NIK");
    EXPECT_EQ(load.status, DiaryLoadStatus::TooLarge);
    EXPECT_NE(load.message, "");

    const FileResult write = WriteDiaryPage("huge2.NIK", std::string(kDiaryPageMaxBytes + 1, 'a'));
    EXPECT_FALSE(write);
    EXPECT_FALSE(std::filesystem::exists("huge2.NIK"));
}

TEST_F(DiaryPageTest, BadNamesAreNeitherReadNorWritten)
{
    std::filesystem::create_directory("sub");
    EXPECT_FALSE(WriteDiaryPage("sub/x.NIK", "text"));
    EXPECT_FALSE(WriteDiaryPage("../x.NIK", "text"));
    EXPECT_FALSE(std::filesystem::exists("sub/x.NIK"));
    EXPECT_FALSE(std::filesystem::exists("../x.NIK"));
    WriteBytes("sub/y.NIK", "secret");
    EXPECT_EQ(ReadDiaryPage("sub/y.NIK").status, DiaryLoadStatus::BadName);
}

TEST_F(DiaryPageTest, MissingPagesAndForeignBytesLoadWithoutHarm)
{
    EXPECT_EQ(ReadDiaryPage("19991225.NIK").status, DiaryLoadStatus::Missing);
    std::filesystem::create_directory("dir.NIK");
    EXPECT_EQ(ReadDiaryPage("dir.NIK").status, DiaryLoadStatus::Missing);

    WriteBytes("lf.NIK", std::string("a\nb\rc\0\xFF", 7));
    const DiaryLoad load = ReadDiaryPage("lf.NIK");
    EXPECT_EQ(load.status, DiaryLoadStatus::Loaded);
    EXPECT_EQ(load.text.substr(0, 6), std::string("a\nb\nc\0", 6));
}

}  // namespace
