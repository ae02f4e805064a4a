#include "conversation/learning.h"

#include <gtest/gtest.h>

#include <string>

#include "conversation/converse.h"
#include "tests/conversation/talk_words.h"
#include "tests/support/test_world.h"

namespace {

class LearningTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        CreateTalkVoices();
        FillTalkWords(world.state);
        world.state.MoodPoints = 85;
    }

    std::string Say(const std::string& line)
    {
        Converse(world.context, line);
        return world.stage.speech;
    }

    const LearnedRow& Row(int r) const { return world.state.learned.rows[static_cast<size_t>(r)]; }
    LearnedPairs& Pairs() { return world.state.learned; }
};

}  // namespace

TEST_F(LearningTest, AsksBackThenLearnsTheNextUnansweredLine)
{
    EXPECT_EQ(Say("ねこ"), "ねこって何？");
    EXPECT_EQ(Pairs().PendingWord, "ねこ");
    EXPECT_EQ(Pairs().LastPairFlag, 0);

    EXPECT_EQ(Say("今何時？"), "12:00:00よ");
    EXPECT_EQ(Pairs().PendingWord, "ねこ");

    EXPECT_EQ(Say("にゃあ"), "にゃあなのね");
    EXPECT_EQ(world.voice.played, (std::vector<std::string>{"ask.wav", "sure.wav"}));
    EXPECT_EQ(Row(1).key, "ねこ");
    EXPECT_EQ(Row(1).reply, "にゃあ");
    EXPECT_EQ(Pairs().PendingWord, "");
    EXPECT_EQ(Pairs().LastPairFlag, 1);
    EXPECT_EQ(world.state.MoodPoints, 85);

    EXPECT_EQ(Say("ねこ"), "にゃあよ");
    EXPECT_EQ(world.state.MoodPoints, 86);
}

TEST_F(LearningTest, LearningKeepsTheVoiceOfTheRow)
{
    Pairs().rows[1] = {"", "", "old.wav"};
    Say("ねこ");
    Say("にゃあ");
    EXPECT_EQ(Row(1).voice, "old.wav");
}

TEST_F(LearningTest, PraiseForgetsThePendingWord)
{
    Say("ねこ");
    Say("かわいい");
    EXPECT_EQ(Pairs().PendingWord, "");
    EXPECT_EQ(Say("にゃあ"), "にゃあって何？");
}

TEST_F(LearningTest, CancelTwice)
{
    Say("ねこ");
    Say("にゃあ");
    EXPECT_EQ(Say("いいえ"), "ねこ と にゃあは関係なかったよ");
    EXPECT_EQ(Row(1).key, "");
    EXPECT_EQ(Row(1).reply, "");
    EXPECT_EQ(Pairs().LastPairFlag, 0);

    CancelLastPair(world.context);
    EXPECT_EQ(world.stage.speech, "取り消しする言葉がわからないのよ");
    EXPECT_EQ(Say("ねこ"), "ねこって何？");
    // Cancelling plays no voice.
    EXPECT_EQ(world.voice.played, (std::vector<std::string>{"ask.wav", "sure.wav", "ask.wav"}));
}

TEST_F(LearningTest, DenialForgetsThePendingWord)
{
    Say("ねこ");
    Say("にゃあ");
    Say("いぬ");
    ASSERT_EQ(Pairs().PendingWord, "いぬ");
    Say("いいえ");
    EXPECT_EQ(Pairs().PendingWord, "");
    EXPECT_EQ(Row(1).key, "");
}

TEST_F(LearningTest, CancelRemovesTheRowThatWasWrittenEvenWithGaps)
{
    // As loaded from a file with an empty third line: the pair goes into row 3, and the
    // cancel must take it from there, not from the row before the first free one.
    FillLearnedRows(Pairs(), 1, 2);
    FillLearnedRows(Pairs(), 4, 4);
    Say("ねこ");
    Say("にゃあ");
    ASSERT_EQ(Row(3).key, "ねこ");
    EXPECT_EQ(Say("ちゃい"), "ねこ と にゃあは関係なかったよ");
    EXPECT_EQ(Row(3).key, "");
    EXPECT_EQ(Row(2).key, "k2");
    EXPECT_EQ(Row(4).key, "k4");
}

TEST_F(LearningTest, FullTableOverwritesTheLastRow)
{
    FillLearnedRows(Pairs(), 1, 999);
    Say("ねこ");
    Say("にゃあ");
    EXPECT_EQ(Row(1000).key, "ねこ");

    Say("いぬ");
    Say("わん");
    EXPECT_EQ(Row(1000).key, "いぬ");
    EXPECT_EQ(Row(1000).reply, "わん");
    EXPECT_EQ(Row(999).key, "k999");

    EXPECT_EQ(Say("違う"), "いぬ と わんは関係なかったよ");
    EXPECT_EQ(Row(1000).key, "");
    EXPECT_EQ(Row(999).key, "k999");
}

TEST_F(LearningTest, BlankLineIsNotLearned)
{
    std::string pending = "ねこ";
    std::string current = "   ";
    LearnPair(world.context, pending, current);
    EXPECT_EQ(pending, "ねこ");
    EXPECT_EQ(world.stage.speech, "");
    EXPECT_EQ(Pairs().LastPairFlag, 0);
}

TEST_F(LearningTest, CommaAndColonAreStoredInTheirFileFormAndStillAnswered)
{
    Say("a,b：c");
    Say("x,y：z");
    EXPECT_EQ(Row(1).key, "a，b:c");
    EXPECT_EQ(Row(1).reply, "x，y:z");
    EXPECT_EQ(Say("a,b：c"), "x，y:zよ");
    EXPECT_EQ(Say("a，b:c"), "x，y:zよ");
}

TEST_F(LearningTest, BadInputIsLearnedAndAnswered)
{
    const std::string cases[] = {
        std::string(10000, 'w'),
        std::string(3333, 'x') + "あ",
        "tab\there",
        "bell\a\x1b[0m",
        "line\r\nbreak",
        "寿司🍣",
        "\xef\xbf\xbd",
    };
    for (const std::string& line : cases) {
        TestWorld fresh;
        FillTalkWords(fresh.state);
        fresh.state.MoodPoints = 85;
        Converse(fresh.context, line);
        Converse(fresh.context, "答え");
        Converse(fresh.context, line);
        EXPECT_EQ(fresh.stage.speech, "答えよ") << line.substr(0, 20);
        EXPECT_EQ(fresh.state.MoodPoints, 86) << line.substr(0, 20);
    }
}
