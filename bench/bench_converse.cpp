// Time of one answer to a line that matches nothing, with every list full and 1000 learned
// rows, so that every test of the conversation runs to its end. No voice files exist.
#include <benchmark/benchmark.h>

#include <string>

#include "conversation/converse.h"
#include "tests/support/test_world.h"

namespace {

void FillList(WordList& list, const std::string& prefix)
{
    for (int i = 1; i <= WordList::kRows; ++i)
        list.rows[static_cast<size_t>(i)] = {prefix + std::to_string(i), ""};
}

void FillWorld(TestWorld& world)
{
    WordTables& words = world.state.words;
    words.ending = "だよ";
    words.questionEnding = {"って何？", ""};
    FillList(words.praiseWords, "ほめ言葉");
    FillList(words.scoldWords, "お小言");
    FillList(words.shy, "照れ");
    FillList(words.vague, "あいまい");
    FillList(words.excuses, "言い訳");
    FillList(words.sulky, "すね");
    FillList(words.rightAnswer, "正解");
    for (int r = 1; r <= LearnedPairs::kRows; ++r)
        world.state.learned.rows[static_cast<size_t>(r)] = {"覚えた言葉" + std::to_string(r), "答え", ""};
    world.random.sequence = {0.5};
}

// An answer to a line that matches nothing must take less than this.
constexpr double kGoalMicroseconds = 50;

const std::string kLine = "今日はいい天気ですね、散歩にでも行きましょうか";

// The fake stage records every write; keep its records from growing over millions of calls.
void ForgetRecords(TestWorld& world)
{
    world.stage.speeches.clear();
    world.stage.faces.clear();
}

// Low mood by day: the line ends in a sulky answer, which leaves the state as it was.
void BM_ConverseUnknownLineSulks(benchmark::State& s)
{
    TestWorld world;
    FillWorld(world);
    for (auto _ : s) {
        world.state.MoodPoints = 10;
        Converse(world.context, kLine);
        ForgetRecords(world);
    }
    s.counters["goal_us"] = kGoalMicroseconds;
}
BENCHMARK(BM_ConverseUnknownLineSulks)->Unit(benchmark::kMicrosecond);

// Good mood: the line is asked back; the pending word is dropped so every call asks again.
void BM_ConverseUnknownLineAskedBack(benchmark::State& s)
{
    TestWorld world;
    FillWorld(world);
    for (auto _ : s) {
        world.state.MoodPoints = 85;
        world.state.learned.PendingWord.clear();
        Converse(world.context, kLine);
        ForgetRecords(world);
    }
    s.counters["goal_us"] = kGoalMicroseconds;
}
BENCHMARK(BM_ConverseUnknownLineAskedBack)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
