// Start-up: the start sequence in-process with the demo character and a full table of
// 1000 learned pairs (goal: under 20 ms), and the whole process up to the main window
// shown, against a Qt program that only opens one empty window. The counters follow the
// convention described in scripts/bench.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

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

double SecondsToRun(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both programs are started alternately in the same run, so machine load hits both alike.
void BM_ProcessUntilMainWindowShown(benchmark::State& state)
{
    const std::string env = "cd '" + DemoDirectory() + "' && QT_QPA_PLATFORM=offscreen ";
    const std::string program = env + TOMOKA_BENCH_DIR "/main_window_probe";
    const std::string reference = env + TOMOKA_BENCH_DIR "/minimal_window_probe";
    double programTotal = 0, referenceTotal = 0;
    for (auto _ : state) {
        const double a = SecondsToRun(program);
        const double b = SecondsToRun(reference);
        if (a < 0 || b < 0) {
            state.SkipWithError("a probe program failed");
            return;
        }
        programTotal += a;
        referenceTotal += b;
        state.SetIterationTime(a);
    }
    state.counters["program_ms"] = 1000 * programTotal / state.iterations();
    state.counters["reference_ms"] = 1000 * referenceTotal / state.iterations();
    state.counters["ratio"] = programTotal / referenceTotal;
    state.SetLabel("minimal Qt program with one empty window");
}
BENCHMARK(BM_ProcessUntilMainWindowShown)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
