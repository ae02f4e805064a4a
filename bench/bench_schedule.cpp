// Loading, sorting and rewriting a schedule file of 100,000 lines, and the day query over
// it, each against `LC_ALL=C sort` of the same file in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "bench/tool_comparison.h"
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

void RestoreFile()
{
    if (!WriteFileAtomic(kSchedule, original)) std::abort();
}

const std::string kSortCommand = "LC_ALL=C sort " + kSchedule + " > BENCH.SORTED";
constexpr const char* kSortTool = "LC_ALL=C sort of the file";

// Loads and sorts the file, lets meanwhile change it, and saves; returns what meanwhile
// returned (the seconds it took).
template <typename Meanwhile>
double LoadSortAndSave(benchmark::State& state, Meanwhile meanwhile)
{
    ScheduleContent loaded = LoadSchedule(kSchedule);
    ScheduleContent edited = loaded;
    SortScheduleLists(edited);
    const double leftOut = meanwhile();
    if (!SaveSchedule(kSchedule, loaded, edited)) state.SkipWithError("rewrite failed");
    return leftOut;
}

// What the review window does from opening to "結果保存" when nothing else touched the file.
void LoadSortRewrite(benchmark::State& state)
{
    CompareWithTool(
        state, RestoreFile, [&] { LoadSortAndSave(state, [] { return 0.0; }); }, kSortCommand, kSortTool,
        3.0);
}
BENCHMARK(LoadSortRewrite)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same with an appointment appended meanwhile: the file is read again and merged.
// The append is the entry window's work, not the review window's, and is left out.
void LoadSortRewriteWithMerge(benchmark::State& state)
{
    const auto appendMeanwhile = [&] {
        return SecondsOf([&] {
            if (!AppendAppointment(kSchedule, "1999/12/25 meanwhile")) state.SkipWithError("append failed");
        });
    };
    CompareWithTool(
        state, RestoreFile, [&] { return LoadSortAndSave(state, appendMeanwhile); }, kSortCommand, kSortTool);
    RestoreFile();
}
BENCHMARK(LoadSortRewriteWithMerge)->UseManualTime()->Unit(benchmark::kMillisecond);

void Load(benchmark::State& state)
{
    CompareWithTool(
        state, [] {}, [] { benchmark::DoNotOptimize(LoadSchedule(kSchedule)); }, kSortCommand, kSortTool);
}
BENCHMARK(Load)->UseManualTime()->Unit(benchmark::kMillisecond);

void QueryDayOverTheFile(benchmark::State& state)
{
    TestWorld world;
    world.state.config.ScheduleFileName = kSchedule;
    CompareWithTool(
        state, [] {}, [&] { benchmark::DoNotOptimize(QueryDay(world.context, "1999/12/25")); }, kSortCommand,
        kSortTool);
}
BENCHMARK(QueryDayOverTheFile)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    char directory[] = "/tmp/bench_schedule_XXXXXX";
    if (!mkdtemp(directory) || chdir(directory) != 0) return 1;
    WriteScheduleFile();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::system(("rm -rf " + std::string(directory)).c_str());
    return 0;
}
