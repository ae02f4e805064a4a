#include "conversation/converse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/conversation/talk_words.h"
#include "tests/support/test_world.h"

namespace {

struct AnswerCase {
    const char* input;
    int mood;
    const char* time;
    std::vector<double> random;
    const char* speech;
    int moodAfter;
    std::vector<std::string> voices;
};

// Learned rows every case starts with: one key that is also a time question, one that is
// also a denial word, and one plain pair without a voice.
void FillCaseRows(LearnedPairs& pairs)
{
    pairs.rows[1] = {"今何時？", "時計", ""};
    pairs.rows[2] = {"いいえ", "うそ", ""};
    pairs.rows[3] = {"りんご", "赤い", ""};
}

class ConverseTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        CreateTalkVoices();
    }
};

}  // namespace

TEST_F(ConverseTest, AnswersInTheFixedOrderOfTests)
{
    const AnswerCase cases[] = {
        {"", 50, "12:00:00", {}, "なあに", 50, {"silence.wav"}},
        {"   ", 50, "12:00:00", {}, "なあに", 50, {"silence.wav"}},
        {"今何時？", 50, "14:05:09", {}, "14:05:09よ", 50, {}},
        {" 何日かな ", 50, "12:00:00", {}, "1999-12-25よ", 50, {}},
        {"何日の何時", 50, "09:30:00", {}, "09:30:00よ", 50, {}},
        {"いいえ", 50, "12:00:00", {}, "取り消しする言葉がわからないのよ", 50, {}},
        {"ＮＯ", 50, "12:00:00", {}, "取り消しする言葉がわからないのよ", 50, {}},
        {"かわいいけどばか", 50, "12:00:00", {0.0}, "てれる", 55, {"shy1.wav"}},
        {"えらい", 50, "12:00:00", {0.1}, "はずかしい", 55, {"shy2.wav"}},
        {"かわいい", 50, "12:00:00", {0.5}, "そうかな", 55, {"vague2.wav"}},
        {"だめだなあ", 50, "12:00:00", {}, "言い訳3", 45, {"excuse3.wav"}},
        {"りんご", 50, "12:00:00", {0.0}, "赤いよ", 51, {"right1.wav"}},
        {"りんご ", 50, "12:00:00", {0.0}, "赤いよ", 51, {"right1.wav"}},
        {"みかん", 85, "12:00:00", {}, "みかんって何？", 85, {"ask.wav"}},
        {"いいえ、違います", 50, "12:00:00", {}, "いいえ、違いますって何？", 49, {"ask.wav"}},
        {"みかん", 30, "12:00:00", {}, "みかんって何？", 29, {"ask.wav"}},
        {"みかん", 29, "14:00:00", {0.25}, "Zzzzzzzzzz", 29, {"sulk.wav"}},
        {"みかん", 10, "14:00:00", {0.75}, "Zzzzzzzzzz", 10, {}},
        {"みかん", 10, "20:00:00", {0.75}, "Zzzzzzzzzz", 10, {}},
        {"みかん", 10, "20:00:01", {0.75}, "ねむい", 5, {"sleepy.wav"}},
        {"みかん", 10, "05:59:59", {0.75}, "ねむい", 5, {"sleepy.wav"}},
        {"みかん", 10, "06:00:00", {0.75}, "Zzzzzzzzzz", 10, {}},
        {"みかん", 10, "23:30:00", {0.74, 0.25}, "Zzzzzzzzzz", 10, {"sulk.wav"}},
    };
    for (const AnswerCase& c : cases) {
        TestWorld world;
        FillTalkWords(world.state);
        FillCaseRows(world.state.learned);
        world.state.MoodPoints = c.mood;
        world.clock.Set("1999-12-25", c.time);
        world.random.sequence.assign(c.random.begin(), c.random.end());
        Converse(world.context, c.input);
        const std::string label = std::string(c.input) + " at " + c.time;
        EXPECT_EQ(world.stage.speech, c.speech) << label;
        EXPECT_EQ(world.state.MoodPoints, c.moodAfter) << label;
        EXPECT_EQ(world.voice.played, c.voices) << label;
    }
}

TEST_F(ConverseTest, EmptyLineAndSleepyAnswerSkipTheFace)
{
    struct Case {
        const char* input;
        const char* time;
        int reseeds;
    };
    for (const Case& c : {Case{"", "12:00:00", 0}, Case{"みかん", "23:30:00", 1}}) {
        TestWorld world;
        FillTalkWords(world.state);
        world.state.MoodPoints = 10;
        world.clock.Set("1999-12-25", c.time);
        world.random.sequence = {0.9};
        Converse(world.context, c.input);
        EXPECT_TRUE(world.stage.faces.empty()) << c.time;
        EXPECT_EQ(world.stage.moodText, "") << c.time;
        EXPECT_EQ(world.random.reseeds, c.reseeds) << c.time;
    }
}

TEST_F(ConverseTest, ScoldingShowsTheTiredFaceThenTheMoodFace)
{
    TestWorld world;
    FillTalkWords(world.state);
    world.state.MoodPoints = 50;
    world.state.learned.PendingWord = "ねこ";
    Converse(world.context, "ばか");
    EXPECT_EQ(world.stage.faces, (std::vector<std::string>{"face1", "face1"}));
    EXPECT_EQ(world.stage.moodText, "45");
    EXPECT_EQ(world.state.learned.PendingWord, "");
}

TEST_F(ConverseTest, PraiseAndScoldingFollowTheMoodBandsAtTheirBoundaries)
{
    struct Band {
        const char* input;
        int mood;
        const char* speech;
    };
    const Band bands[] = {
        {"かわいい", -6, "てれる"}, {"かわいい", -5, "ふうん"}, {"かわいい", 30, "ふうん"},
        {"かわいい", 31, "てれる"}, {"ばか", 1005, "言い訳5"},  {"ばか", 1004, "言い訳1"},
        {"ばか", 85, "言い訳1"},    {"ばか", 84, "言い訳2"},    {"ばか", 65, "言い訳2"},
        {"ばか", 64, "言い訳3"},    {"ばか", 45, "言い訳3"},    {"ばか", 44, "言い訳4"},
        {"ばか", 25, "言い訳4"},    {"ばか", 24, "言い訳5"},    {"ばか", 0, "言い訳5"},
    };
    for (const Band& b : bands) {
        TestWorld world;
        FillTalkWords(world.state);
        world.state.MoodPoints = b.mood;
        world.random.sequence = {0.0};
        Converse(world.context, b.input);
        EXPECT_EQ(world.stage.speech, b.speech) << b.input << " at " << b.mood;
    }
}

TEST_F(ConverseTest, PraiseListEndsAtItsFirstEmptyRow)
{
    TestWorld world;
    FillTalkWords(world.state);
    world.state.words.praiseWords.rows[2].text = " ";
    world.state.words.praiseWords.rows[3].text = "すごい";
    world.state.MoodPoints = 50;
    Converse(world.context, "すごい");
    EXPECT_EQ(world.stage.speech, "すごいって何？");
    EXPECT_EQ(world.state.MoodPoints, 49);
}

TEST_F(ConverseTest, SulkDrawsUpToTenTimes)
{
    // Nine misses (row 0 never counts, row 15 is empty) and then row 5 on the tenth draw.
    TestWorld world;
    FillTalkWords(world.state);
    world.state.MoodPoints = 10;
    world.random.sequence = {0.0, 0.75, 0.0, 0.75, 0.0, 0.75, 0.0, 0.75, 0.0, 0.25, 0.25};
    Converse(world.context, "みかん");
    EXPECT_EQ(world.voice.played, (std::vector<std::string>{"sulk.wav"}));

    TestWorld eleven;
    FillTalkWords(eleven.state);
    eleven.state.MoodPoints = 10;
    eleven.random.sequence = {0.0, 0.75, 0.0, 0.75, 0.0, 0.75, 0.0, 0.75, 0.0, 0.75, 0.25};
    Converse(eleven.context, "みかん");
    EXPECT_TRUE(eleven.voice.played.empty());
    EXPECT_EQ(eleven.stage.speech, "Zzzzzzzzzz");
}

TEST_F(ConverseTest, EmptyAnswerAsksTheLineBack)
{
    TestWorld world;
    FillTalkWords(world.state);
    world.state.words.ending = "";
    world.state.learned.rows[7] = {"からっぽ", "", ""};
    Converse(world.context, "からっぽ");
    EXPECT_EQ(world.stage.speech, "からっぽ?");
}

TEST_F(ConverseTest, SleepyAnswerComesAboutOneTimeInFour)
{
    int sleepy = 0;
    for (int i = 0; i < 8; ++i) {
        TestWorld world;
        FillTalkWords(world.state);
        world.state.MoodPoints = 10;
        world.clock.Set("1999-12-25", "02:00:00");
        world.random.sequence = {(i + 0.5) / 8};
        Converse(world.context, "みかん");
        if (world.stage.speech == "ねむい") ++sleepy;
    }
    EXPECT_EQ(sleepy, 2);
}
