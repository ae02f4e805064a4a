// A save killed at any moment leaves the file with either its old or its new content.
#include <gtest/gtest.h>

#include <memory>

#include "core/learned_pairs.h"
#include "core/line_file.h"
#include "tests/support/kill_loop.h"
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
    // Both files are rewritten in each save.
    const auto save = [&](int version) {
        return SaveLearnedPairs(*pairs[version], "TOMOKA.USR") &&
               WriteLinesAtomic("lines.txt", *lines[version]);
    };

    std::mt19937 random = SeededRandom();
    int seen[2] = {0, 0};
    for (int round = 0; round < 50; ++round) {
        ASSERT_TRUE(SaveUntilKilled(save, round % 2 == 1, random));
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
