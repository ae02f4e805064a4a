// Start-up: the start sequence in-process with the demo character and a full table of 1000
// learned pairs (goal: under 20 ms). The whole process up to the painted window and the exit
// are timed on Xvfb by bench/whole_process.py with main_window_probe against
// minimal_window_probe.
#include <benchmark/benchmark.h>
#include <unistd.h>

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

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
