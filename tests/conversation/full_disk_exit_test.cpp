// The exit sequence into a full file system reports the failure and keeps what it could
// not save in memory and the old file on disk.
#include <gtest/gtest.h>

#include "conversation/session.h"
#include "core/learned_pairs.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_world.h"

using FullDiskExitTest = WorldTest;

TEST_F(FullDiskExitTest, ExitSequenceIntoAFullDirectoryFailsAndKeepsThePairs)
{
    FullDisk disk(directory + "/disk");
    LearnedPairs& learned = world.state.learned;
    for (int r = 1; r <= LearnedPairs::kRows; ++r)
        learned.rows[static_cast<size_t>(r)] = {"言葉" + std::to_string(r), "長い答えです", "voice.wav"};
    const std::vector<std::string> before = LearnedLinesToSave(learned);
    ASSERT_TRUE(WriteLinesAtomic(disk.Path() + "/TOMOKA.USR", {"古い,答え,"}));
    const std::string oldUsr = ReadBytes(disk.Path() + "/TOMOKA.USR");
    world.state.StartDirectory = disk.Path();
    disk.FillLeaving(8192);

    const FileResult result = ExitSequence(world.context);
    ASSERT_EQ(::chdir(directory.c_str()), 0);

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("TOMOKA.USR"), std::string::npos) << result.error;
    EXPECT_EQ(LearnedLinesToSave(learned), before);
    EXPECT_EQ(ReadBytes(disk.Path() + "/TOMOKA.USR"), oldUsr);
    for (const std::string& name : disk.Names())
        EXPECT_EQ(name.rfind(".tomoka-", 0), std::string::npos) << name;
}
