#include <gtest/gtest.h>

#include <random>

#include "conversation/session.h"
#include "conversation/start_up.h"
#include "tests/support/test_world.h"

namespace {

std::string RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 engine(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(engine() & 0xFF);
    return bytes;
}

}  // namespace

using StartUpBadInputTest = WorldTest;

// Binary, huge and broken files everywhere: start-up finishes, keeps working, and what it
// could read is there.
TEST_F(StartUpBadInputTest, BinaryAndHugeFilesNeverStopTheStart)
{
    const std::string longLine(100000, 'x');
    WriteBytes("TOMOKA.POS", RandomBytes(1000, 1));
    WriteCp932Lines("TOMOKA.CFG", {longLine, "名前　　：みどり", "基本会話：W.TXT", "学習会話：L.USR"});
    WriteBytes("TOMOKA.CFG", ReadBytes("TOMOKA.CFG") + RandomBytes(50 * 1024 * 1024, 2));
    WriteBytes("W.TXT", RandomBytes(2 * 1024 * 1024, 3) + "\r\n" + EncodeLines({"語尾変：だよ", longLine}));
    WriteBytes("L.USR", RandomBytes(3 * 1024 * 1024, 4));
    WriteBytes("TOMOKA.HDY", RandomBytes(100000, 5));
    WriteBytes("TOMOKA.YOS", RandomBytes(100000, 6));
    WriteBytes("TOMOKA.LAB", RandomBytes(100000, 7));
    WriteBytes("TOMOKA.ADR", RandomBytes(100000, 8));

    world.state.ConfigFileName = "TOMOKA.CFG";
    StartUp(world.context);
    EXPECT_EQ(world.state.config.CharacterName, "みどり");
    EXPECT_EQ(world.state.words.ending, "だよ");
    EXPECT_EQ(world.state.config.WordFileName, "W.TXT");

    // The odd configuration name from TOMOKA.POS is simply a file that is not there.
    StartSequence(world.context);
    EXPECT_EQ(world.stage.speech, "環境設定ファィル無し");
    ASSERT_TRUE(ExitSequence(world.context).ok);
}

TEST_F(StartUpBadInputTest, EmptyFilesReadAsNothing)
{
    for (const char* name :
         {"TOMOKA.POS", "TOMOKA.CFG", "TOMOKA.HDY", "TOMOKA.YOS", "TOMOKA.LAB", "TOMOKA.ADR"})
        WriteBytes(name, "");
    StartSequence(world.context);
    EXPECT_EQ(world.state.ConfigFileName, "TOMOKA.CFG");
    EXPECT_EQ(world.stage.speech, "基本単語ファィル無し");
}
