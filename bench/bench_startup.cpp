// Start-up and exit: the start sequence in-process with the demo character and a full table
// of 1000 learned pairs (goal: under 20 ms); the whole process up to the greeting voice
// started, and the exit, each against a Qt program that shows one window with a Japanese
// label. Both probes use the real desktop services and the real voice player.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/tool_comparison.h"
#include "conversation/session.h"
#include "core/line_file.h"
#include "tests/support/test_world.h"

namespace fs = std::filesystem;

namespace {

// A working directory with the demo character and 1000 learned pairs.
const std::string& DemoDirectory()
{
    static const std::string directory = [] {
        const fs::path dir = fs::temp_directory_path() / "tomoka-bench-startup";
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(fs::path(TOMOKA_SOURCE_DIR) / "data/demo"))
            fs::copy(entry.path(), dir / entry.path().filename(), fs::copy_options::overwrite_existing);
        std::vector<std::string> pairs;
        for (int i = 1; i <= 1000; ++i)
            pairs.push_back("言葉" + std::to_string(i) + ",答え" + std::to_string(i) + ",");
        WriteLinesAtomic((dir / "TOMOKA.USR").string(), pairs);
        return dir.string();
    }();
    return directory;
}

void BM_StartSequence(benchmark::State& state)
{
    if (::chdir(DemoDirectory().c_str()) != 0) state.SkipWithError("no demo directory");
    for (auto _ : state) {
        TestWorld world;
        world.clock.Set("2026-12-20", "14:00:00");
        StartSequence(world.context);
        benchmark::DoNotOptimize(world.state.learned.rows[1000].key);
    }
    state.counters["goal_ms"] = 20;
}
BENCHMARK(BM_StartSequence)->Unit(benchmark::kMillisecond);

// The time from the probe's mark (the last number it printed) to its end.
double SecondsAfterMark(const ChildRun& run, const std::string& output)
{
    std::ifstream in(output);
    long long mark = -1;
    for (long long value; in >> value;) mark = value;
    if (mark < 0) return -1;
    const auto marked = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(mark));
    return std::chrono::duration<double>(run.ended - marked).count();
}

// Runs the program's probe and the reference probe alternately, so machine load hits both
// alike; with exit, each time is taken from the probe's mark to its end.
void CompareProbes(benchmark::State& state, const char* mode)
{
    const bool fromMark = std::string(mode) == "exit";
    const std::string output = DemoDirectory() + "/probe.out";
    const auto run = [&](const char* probe) {
        const ChildRun child =
            RunChild({std::string(TOMOKA_BENCH_DIR "/") + probe, mode}, output, {0}, DemoDirectory());
        if (!child.ok) return -1.0;
        return fromMark ? SecondsAfterMark(child, output) : child.seconds;
    };
    std::vector<double> program, reference;
    for (auto _ : state) {
        const double a = run("main_window_probe");
        const double b = run("minimal_window_probe");
        if (a < 0 || b < 0) {
            state.SkipWithError("a probe program failed");
            return;
        }
        program.push_back(a);
        reference.push_back(b);
        state.SetIterationTime(a);
    }
    PublishComparison(state, program, reference, "minimal Qt window with a Japanese label");
}

// From the process start to the main window shown and the greeting voice started.
void BM_ProcessUntilGreetingVoice(benchmark::State& state)
{
    CompareProbes(state, "start");
    state.counters["goal_ratio"] = 1.2;
}
BENCHMARK(BM_ProcessUntilGreetingVoice)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// From the end of the farewell voice ("おしまい") to the end of the process.
void BM_ExitToProcessEnd(benchmark::State& state)
{
    CompareProbes(state, "exit");
    state.counters["goal_extra_ms"] = 20;
}
BENCHMARK(BM_ExitToProcessEnd)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
