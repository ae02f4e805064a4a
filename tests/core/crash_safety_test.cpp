// A save killed at any moment leaves the file with either its old or its new content.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <random>

#include "core/learned_pairs.h"
#include "core/line_file.h"
#include "tests/support/test_world.h"

namespace {

using CrashSafetyTest = TempDirTest;

std::unique_ptr<LearnedPairs> FullTable(const std::string& tag)
{
    auto pairs = std::make_unique<LearnedPairs>();
    for (int r = 1; r <= LearnedPairs::kRows; ++r)
        pairs->rows[static_cast<size_t>(r)] = {"言葉" + std::to_string(r) + tag, "答え" + tag, "v.wav"};
    return pairs;
}

std::vector<std::string> NumberedLines(int count, const std::string& tag)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back("行" + std::to_string(i) + tag);
    return lines;
}

// Rewrites both files in turn with the two versions, starting with the one given, and
// reports every finished pair of saves on the pipe. Never returns.
[[noreturn]] void SaveForever(int reportFd, bool startWithNew, const LearnedPairs* pairs[2],
                              const std::vector<std::string>* lines[2])
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (int i = startWithNew ? 1 : 0;; ++i) {
        if (!SaveLearnedPairs(*pairs[i % 2], "TOMOKA.USR") || !WriteLinesAtomic("lines.txt", *lines[i % 2]))
            ::_exit(1);
        if (::write(reportFd, "x", 1) != 1) ::_exit(1);
    }
}

}  // namespace

TEST_F(CrashSafetyTest, KilledSavesLeaveOldOrNewContent)
{
    const auto oldPairs = FullTable("旧"), newPairs = FullTable("新しい");
    const LearnedPairs* pairs[2] = {oldPairs.get(), newPairs.get()};
    const std::vector<std::string> oldLines = NumberedLines(3000, "a"), newLines = NumberedLines(2000, "bb");
    const std::vector<std::string>* lines[2] = {&oldLines, &newLines};
    const std::string usr[2] = {EncodeLines(LearnedLinesToSave(*oldPairs)),
                                EncodeLines(LearnedLinesToSave(*newPairs))};
    const std::string plain[2] = {EncodeLines(oldLines), EncodeLines(newLines)};
    ASSERT_TRUE(SaveLearnedPairs(*oldPairs, "TOMOKA.USR"));
    ASSERT_TRUE(WriteLinesAtomic("lines.txt", oldLines));

    std::random_device seedSource;
    const unsigned seed = seedSource();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int seen[2] = {0, 0};
    for (int round = 0; round < 50; ++round) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            SaveForever(report[1], round % 2 == 1, pairs, lines);
        }
        ::close(report[1]);
        // Once the first pair of saves is done, kill at a random moment of the following ones.
        char done;
        const bool started = ::read(report[0], &done, 1) == 1;
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(report[0]);
        ASSERT_TRUE(started) << "the saving child failed before it was killed";
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string usrNow = ReadBytes("TOMOKA.USR"), plainNow = ReadBytes("lines.txt");
        ASSERT_TRUE(usrNow == usr[0] || usrNow == usr[1])
            << "round " << round << ": " << usrNow.size() << " bytes";
        ASSERT_TRUE(plainNow == plain[0] || plainNow == plain[1])
            << "round " << round << ": " << plainNow.size() << " bytes";
        ++seen[usrNow == usr[1] ? 1 : 0];
    }
    // Rounds start alternately with either version, so both must have been found.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}
