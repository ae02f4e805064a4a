// Loading, sorting and rewriting a schedule file of 100,000 lines, and the day query over
// it, against `LC_ALL=C sort` of the same file in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "core/line_file.h"
#include "schedule/query_day.h"
#include "schedule/schedule_file.h"
#include "schedule/schedule_line.h"
#include "tests/support/test_world.h"

namespace {

constexpr int kLines = 100000;
const std::string kSchedule = "BENCH.SCH";

std::string RandomDate(std::mt19937& random)
{
    char date[16];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", 1995 + static_cast<int>(random() % 10),
                  1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28));
    return date;
}

std::string original;  // the file's bytes, put back before every rewrite

// The appointment marker, 70,000 appointments (every fifth a range), the X-day marker and
// X-days, with Japanese content, in random order.
void WriteScheduleFile()
{
    std::mt19937 random(42);
    std::vector<std::string> lines = {kAppointmentMarker};
    lines.reserve(kLines);
    int records = 0;
    while (static_cast<int>(lines.size()) < kLines * 7 / 10) {
        const std::string first = RandomDate(random);
        const std::string last = records % 5 == 0 ? RandomDate(random) : "";
        lines.push_back(
            BuildScheduleLine(first, last, "打ち合わせ 第" + std::to_string(records++) + "会議室"));
    }
    lines.push_back(kXdayMarker);
    while (static_cast<int>(lines.size()) < kLines)
        lines.push_back(
            BuildScheduleLine(RandomDate(random), "", "締め切り　報告書 " + std::to_string(records++)));
    original = EncodeLines(lines);
    if (!WriteFileAtomic(kSchedule, original)) std::abort();
}

void RestoreFile(benchmark::State& state)
{
    state.PauseTiming();
    if (!WriteFileAtomic(kSchedule, original)) state.SkipWithError("restore failed");
    state.ResumeTiming();
}

// What the review window does from opening to "結果保存" when nothing else touched the file.
void LoadSortRewrite(benchmark::State& state)
{
    for (auto _ : state) {
        RestoreFile(state);
        ScheduleContent loaded = LoadSchedule(kSchedule);
        ScheduleContent edited = loaded;
        SortScheduleLists(edited);
        if (!SaveSchedule(kSchedule, loaded, edited)) state.SkipWithError("rewrite failed");
    }
}
BENCHMARK(LoadSortRewrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with an appointment appended meanwhile: the file is read again and merged.
void LoadSortRewriteWithMerge(benchmark::State& state)
{
    for (auto _ : state) {
        RestoreFile(state);
        ScheduleContent loaded = LoadSchedule(kSchedule);
        ScheduleContent edited = loaded;
        SortScheduleLists(edited);
        state.PauseTiming();
        if (!AppendAppointment(kSchedule, "1999/12/25 meanwhile")) state.SkipWithError("append failed");
        state.ResumeTiming();
        if (!SaveSchedule(kSchedule, loaded, edited)) state.SkipWithError("rewrite failed");
    }
    if (!WriteFileAtomic(kSchedule, original)) state.SkipWithError("restore failed");
}
BENCHMARK(LoadSortRewriteWithMerge)->Unit(benchmark::kMillisecond)->UseRealTime();

void Load(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(LoadSchedule(kSchedule));
}
BENCHMARK(Load)->Unit(benchmark::kMillisecond)->UseRealTime();

void QueryDayOverTheFile(benchmark::State& state)
{
    TestWorld world;
    world.state.config.ScheduleFileName = kSchedule;
    for (auto _ : state) benchmark::DoNotOptimize(QueryDay(world.context, "1999/12/25"));
}
BENCHMARK(QueryDayOverTheFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void SortCommand(benchmark::State& state)
{
    const std::string command = "LC_ALL=C sort " + kSchedule + " > BENCH.SORTED";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("sort failed");
}
BENCHMARK(SortCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the real time of every run so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    char directory[] = "/tmp/bench_schedule_XXXXXX";
    if (!mkdtemp(directory) || chdir(directory) != 0) return 1;
    WriteScheduleFile();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double sort = reporter.times["SortCommand/real_time"];
    for (const char* name : {"LoadSortRewrite", "LoadSortRewriteWithMerge"}) {
        const double ours = reporter.times[std::string(name) + "/real_time"];
        if (ours > 0 && sort > 0)
            std::printf("%s of %d lines / LC_ALL=C sort: %.2f (limit 3)\n", name, kLines, ours / sort);
    }
    std::system(("rm -rf " + std::string(directory)).c_str());
    return 0;
}
