// Loading, sorting and rewriting a schedule file that was appended to meanwhile (the merge)
// against `LC_ALL=C sort` of the same file in the same run, and the day query timed alone.
// The plain load and load + sort + rewrite run as whole processes (bench/whole_process.py).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "bench/jobs/sample_data.h"
#include "bench/tool_comparison.h"
#include "core/line_file.h"
#include "schedule/query_day.h"
#include "schedule/schedule_file.h"
#include "schedule/schedule_line.h"
#include "schedule/schedule_review.h"
#include "tests/support/test_world.h"

namespace {

// A schedule file of a number of lines and its bytes, put back before every rewrite.
struct Sample {
    std::string path, bytes;
};

const Sample& SampleOf(int count)
{
    static std::map<int, Sample> samples;
    auto [it, added] = samples.try_emplace(count);
    Sample& sample = it->second;
    if (!added) return sample;
    sample = {"BENCH-" + std::to_string(count) + ".SCH", ScheduleSampleBytes(count)};
    if (!WriteFileAtomic(sample.path, sample.bytes)) std::abort();
    return sample;
}

void Restore(const Sample& sample)
{
    if (!WriteFileAtomic(sample.path, sample.bytes)) std::abort();
}

Tool Sort(const Sample& sample)
{
    return {{"sort", sample.path}, "LC_ALL=C sort of the file", "SORTED.TXT"};
}

// Loads and sorts the file as the review window does, lets meanwhile change it, and saves;
// returns what meanwhile returned (the seconds it took).
template <typename Meanwhile>
double LoadSortAndSave(benchmark::State& state, const std::string& path, Meanwhile meanwhile)
{
    ScheduleReview review;
    review.Load(path);
    const double leftOut = meanwhile();
    if (!review.Save(path)) state.SkipWithError("rewrite failed");
    return leftOut;
}

// The same with an appointment appended meanwhile: the file is read again and merged.
// The append is the entry window's work, not the review window's, and is left out.
void LoadSortRewriteWithMerge(benchmark::State& state)
{
    const Sample& sample = SampleOf(static_cast<int>(state.range(0)));
    const auto appendMeanwhile = [&] {
        return SecondsOf([&] {
            if (!AppendAppointment(sample.path, "1999/12/25 meanwhile")) state.SkipWithError("append failed");
        });
    };
    CompareWithTool(
        state, [&] { Restore(sample); }, [&] { return LoadSortAndSave(state, sample.path, appendMeanwhile); },
        Sort(sample));
    PublishSize(state, static_cast<double>(state.range(0)), sample.path);
    Restore(sample);
}
AT_TWO_SIZES(LoadSortRewriteWithMerge);

// The day query reads the first 2000 lines only: no tool does the same, so it is timed alone.
void QueryDayOverTheFile(benchmark::State& state)
{
    const Sample& sample = SampleOf(static_cast<int>(state.range(0)));
    TestWorld world;
    world.state.config.ScheduleFileName = sample.path;
    TimeWork(
        state, [] {}, [&] { benchmark::DoNotOptimize(QueryDay(world.context, "1999/12/25")); });
    state.counters["goal_ms"] = 10;
    state.counters["size"] = 2000;
}
BENCHMARK(QueryDayOverTheFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(1000000)->Iterations(50);

}  // namespace

int main(int argc, char** argv)
{
    // Both programs compare bytes, not the characters of a language.
    ::setenv("LC_ALL", "C", 1);
    return RunInScratchDirectory(argc, argv, "bench-schedule");
}
