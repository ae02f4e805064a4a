#include "core/line_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <random>

#include "core/file_parts.h"
#include "tests/support/test_world.h"

using LineFileTest = TempDirTest;

TEST_F(LineFileTest, ReadsEveryKindOfLineEnd)
{
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(SplitLines("").empty());

    WriteBytes("mixed.txt", "\x93\xFA\x96\x7B\r\nx\ry\nlast");
    EXPECT_EQ(*ReadLines("mixed.txt"), (std::vector<std::string>{"日本", "x", "y", "last"}));
    EXPECT_EQ(ReadLines("mixed.txt", 2)->size(), 2u);
    EXPECT_FALSE(ReadLines("missing.txt").has_value());
    EXPECT_FALSE(ReadLines(".").has_value());
}

TEST_F(LineFileTest, MixedLineEndsGiveTheSameLinesFromMemoryAndFromAFile)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"\r\r\n\n", {"", "", ""}}, {"\n\r", {"", ""}}, {"a\rb\rc\nd\r\ne", {"a", "b", "c", "d", "e"}},
        {"only", {"only"}},         {"\r", {""}},       {"x\n\n\ny", {"x", "", "", "y"}},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        EXPECT_EQ(SplitLines(bytes), expected);
        WriteBytes("case.txt", bytes);
        LineReader reader("case.txt");
        std::vector<std::string> lines;
        std::string line;
        while (reader.Next(line) == LineRead::Line) lines.push_back(line);
        EXPECT_EQ(lines, expected);
    }
}

TEST_F(LineFileTest, AReadThatFailsIsAnErrorAndNotTheEndOfTheFile)
{
    // The kernel lists this file as a plain empty file, but reading it from the start fails.
    const char* failing = "/proc/self/mem";
    LineReader reader(failing);
    ASSERT_TRUE(reader.IsOpen());
    std::string line;
    EXPECT_EQ(reader.Next(line), LineRead::Error);
    EXPECT_FALSE(ReadLines(failing).has_value());
    EXPECT_FALSE(ReadFileBytes(failing).has_value());
}

TEST_F(LineFileTest, AHundredMegabyteLineIsReadWhole)
{
    // A sparse file: 100 MB of NUL bytes without a line end, then a short last line.
    constexpr off_t kLength = 100 << 20;
    const int fd = ::open("long.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, kLength), 0);
    ASSERT_EQ(::pwrite(fd, "\r\nend", 5, kLength), 5);
    ::close(fd);
    LineReader reader("long.txt");
    std::string_view line;
    ASSERT_EQ(reader.Next(line), LineRead::Line);
    EXPECT_EQ(line.size(), static_cast<size_t>(kLength));
    EXPECT_EQ(line.find_first_not_of('\0'), std::string_view::npos);
    ASSERT_EQ(reader.Next(line), LineRead::Line);
    EXPECT_EQ(line, "end");
    EXPECT_EQ(reader.Next(line), LineRead::End);
}

TEST_F(LineFileTest, OnlyPlainFilesAreRead)
{
    // A name that points at a pipe or a device must not block or read forever.
    ASSERT_EQ(::mkfifo("pipe", 0644), 0);
    for (const char* path : {"pipe", "/dev/zero", "/dev/null"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(LineReader(path).IsOpen());
        EXPECT_FALSE(ReadLines(path).has_value());
        EXPECT_FALSE(ReadFileBytes(path).has_value());
    }
}

TEST_F(LineFileTest, FileEndingInCrAfterEarlierLines)
{
    // The last CR of the file is also the last byte read: the line before it must not
    // keep the CR, and no byte outside the buffer may be looked at.
    const std::string data = "a\r\nb\nc\rd\r\n\r\ne\r";
    WriteBytes("cr.txt", data);
    LineReader reader("cr.txt");
    std::vector<std::string> lines;
    std::string line;
    while (reader.Next(line) == LineRead::Line) lines.push_back(line);
    EXPECT_EQ(lines, SplitLines(data));
    EXPECT_EQ(lines.back(), "e");
}

TEST_F(LineFileTest, StreamsLinesAcrossBlockBoundaries)
{
    // A CR LF split by a block boundary must still be one line end (blocks are 128 KiB;
    // the first line is longer than several of them).
    std::string data(1024 * 1024 - 1, 'a');
    data += "\r\nb\r\n";
    data += std::string(200000, 'c');
    WriteBytes("big.txt", data);
    LineReader reader("big.txt");
    std::string line;
    std::vector<size_t> lengths;
    while (reader.Next(line) == LineRead::Line) lengths.push_back(line.size());
    EXPECT_EQ(lengths, (std::vector<size_t>{1024 * 1024 - 1, 1, 200000}));
}

TEST_F(LineFileTest, AtomicRewriteReplacesWholeOrNothing)
{
    ASSERT_TRUE(WriteLinesAtomic("f.txt", {"一", "two"}));
    EXPECT_EQ(ReadBytes("f.txt"), "\x88\xEA\r\ntwo\r\n");

    const FileResult failed = WriteLinesAtomic("no-such-dir/f.txt", {"x"});
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find("no-such-dir/f.txt"), std::string::npos);

    ASSERT_TRUE(AppendLines("appended.txt", {"1"}));
    ASSERT_TRUE(AppendLines("appended.txt", {"2", "3"}));
    EXPECT_EQ(ReadBytes("appended.txt"), "1\r\n2\r\n3\r\n");
    EXPECT_TRUE(RemoveFile("appended.txt"));
    EXPECT_TRUE(RemoveFile("appended.txt"));
    EXPECT_FALSE(FileExists("appended.txt"));
}

TEST(NonEmptyLinesTest, GivesTheLinesOfForEachLineLessTheEmptyOnes)
{
    // Random texts of line ends and other bytes, of lengths around the chunks of 64 bytes,
    // given out in batches of several sizes.
    std::mt19937 random(27);
    const std::string alphabet = "ab\r\n\x82\xA0 ";
    for (int round = 0; round < 3000; ++round) {
        const size_t length = round < 300 ? static_cast<size_t>(round) : random() % 700;
        std::string text(length, 'a');
        const bool fewEnds = round % 3 == 0;
        for (char& c : text) c = fewEnds && random() % 8 ? 'x' : alphabet[random() % alphabet.size()];
        std::vector<std::string_view> expected;
        ForEachLine(text, [&](std::string_view line) {
            if (!line.empty()) expected.push_back(line);
        });
        for (const size_t room : {size_t{64}, size_t{100}, size_t{256}}) {
            NonEmptyLineFinder finder(text);
            std::vector<std::string_view> found;
            std::vector<std::string_view> batch(room);
            while (const size_t n = finder.Next(batch.data(), room))
                found.insert(found.end(), batch.begin(), batch.begin() + n);
            ASSERT_EQ(found, expected) << testing::PrintToString(text) << " room " << room;
            // The views are the text's own bytes, not copies.
            for (std::string_view line : found)
                ASSERT_TRUE(line.data() >= text.data() && line.data() < text.data() + text.size());
        }
        const size_t ends = static_cast<size_t>(
            std::count_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }));
        ASSERT_EQ(LineEndBytesIn(text), ends);
    }
}

// A file cut into parts where NextLineStart finds line starts in shares of it, each part read by
// its own reader from one open file, gives the lines of the whole, whatever line ends meet at
// the cuts.
TEST_F(LineFileTest, PartsFromTheNextLineStartsGiveTheLinesOfTheWhole)
{
    std::mt19937 random(31);
    const std::string pieces[] = {"a", "bc", "\r", "\n", "\r\n", "\n\r", "\r\r"};
    for (int round = 0; round < 20; ++round) {
        std::string bytes;
        for (int i = 0; i < 200; ++i) bytes += pieces[random() % std::size(pieces)];
        if (round == 0) bytes = std::string(5000, 'x') + "\r\n" + bytes;  // a line over many shares
        WriteBytes("parts.txt", bytes);
        const int fd = ::open("parts.txt", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const auto size = static_cast<long long>(bytes.size());
        for (const long long share : {1LL, 3LL, 17LL, 1000LL}) {
            std::vector<long long> starts = {0};
            for (long long from = share; from < size; from += share) {
                const long long start = NextLineStart(fd, from, from + share);
                if (start < 0) continue;
                ASSERT_GT(start, from);
                ASSERT_TRUE(bytes[start - 1] == '\n' || (bytes[start - 1] == '\r' && bytes[start] != '\n'));
                ASSERT_GE(start, starts.back());
                starts.push_back(start);
            }
            starts.push_back(size);
            std::vector<std::string> lines;
            for (size_t i = 0; i + 1 < starts.size(); ++i) {
                LineReader part(fd, starts[i], starts[i + 1]);
                std::string line;
                while (part.Next(line) == LineRead::Line) lines.push_back(line);
            }
            EXPECT_EQ(lines, SplitLines(bytes)) << "shares of " << share;
        }
        ::close(fd);
    }
}
