#pragma once

// Benchmarks that compare the program with a reference tool on the same data: each
// iteration runs the tool and then the program's work, so that machine load hits both
// alike, and the counters scripts/bench reads are published at the end.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>

// The time work took; a work that returns a number of seconds spent on something that is
// not to be measured has them left out.
inline double SecondsOf(const auto& work)
{
    const auto start = std::chrono::steady_clock::now();
    double leftOut = 0;
    if constexpr (std::is_same_v<decltype(work()), double>)
        leftOut = work();
    else
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - leftOut;
}

// prepare runs untimed before the work; the iteration time is the work's (use UseManualTime).
// goalRatio 0 means the issue set no ratio.
template <typename Prepare, typename Work>
void CompareWithTool(benchmark::State& state, Prepare prepare, Work work, const std::string& command,
                     const char* tool, double goalRatio = 0)
{
    double programTotal = 0, referenceTotal = 0;
    for (auto _ : state) {
        prepare();
        // The tool first, so that it sees the data as prepared, before the work changes it.
        bool ran = true;
        referenceTotal += SecondsOf([&] { ran = std::system(command.c_str()) == 0; });
        if (!ran) {
            state.SkipWithError(("the reference failed: " + command).c_str());
            return;
        }
        const double program = SecondsOf(work);
        programTotal += program;
        state.SetIterationTime(program);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["program_ms"] = 1000 * programTotal / iterations;
    state.counters["reference_ms"] = 1000 * referenceTotal / iterations;
    state.counters["ratio"] = programTotal / referenceTotal;
    if (goalRatio > 0) state.counters["goal_ratio"] = goalRatio;
    state.SetLabel(tool);
}

// Times only the work of each iteration, after an untimed prepare (use UseManualTime).
template <typename Prepare, typename Work>
void TimeWork(benchmark::State& state, Prepare prepare, Work work)
{
    for (auto _ : state) {
        prepare();
        state.SetIterationTime(SecondsOf(work));
    }
}

// The main() of a benchmark that works on files: runs the benchmarks in a fresh scratch
// directory that writeSamples fills first, and removes it at the end.
inline int RunInScratchDirectory(int argc, char** argv, const std::string& name, void (*writeSamples)())
{
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);
    writeSamples();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::filesystem::current_path("/");
    std::filesystem::remove_all(directory);
    return 0;
}
