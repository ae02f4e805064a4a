#pragma once

// Benchmarks that compare the program with a reference tool on the same data: each
// iteration runs the tool and then the program's work, so that machine load hits both
// alike. The tool is started directly (no shell in between). The counters scripts/bench
// reads are medians over the iterations, published at the end.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

extern char** environ;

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

inline double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A program run as a child process and its wall time. (Its peak memory cannot be told: a
// spawned child starts out with the high-water mark of the benchmark process.)
struct ChildRun {
    bool ok = false;
    double seconds = 0;
    std::chrono::steady_clock::time_point ended;
};

// Starts argv[0] (looked up in PATH) with its output going to outputPath, waits for it and
// reports how long it ran. The tool's exit status must be one of okStatuses.
inline ChildRun RunChild(const std::vector<std::string>& argv, const std::string& outputPath = "/dev/null",
                         std::vector<int> okStatuses = {0}, const std::string& directory = "")
{
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return run;
    run.ended = std::chrono::steady_clock::now();
    run.seconds = std::chrono::duration<double>(run.ended - start).count();
    run.ok = WIFEXITED(status) &&
             std::find(okStatuses.begin(), okStatuses.end(), WEXITSTATUS(status)) != okStatuses.end();
    return run;
}

// The memory a piece of work of this process needs above what the process held before it:
// freed memory is handed back and the kernel's high-water mark of resident memory reset
// first, then the mark is read afterwards.
class PeakMemory {
public:
    PeakMemory()
    {
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        before_ = StatusKb("VmRSS:");
    }
    double ExtraMb() const { return std::max(0.0, StatusKb("VmHWM:") - before_) / 1024; }

private:
    static double StatusKb(const std::string& key)
    {
        std::ifstream status("/proc/self/status");
        std::string word;
        while (status >> word)
            if (word == key) {
                double kb = 0;
                status >> kb;
                return kb;
            }
        return 0;
    }
    double before_ = 0;
};

// A reference tool: its command line, where its output goes and the exit statuses that
// mean it did its work (grep -c says 1 when it counted nothing).
struct Tool {
    std::vector<std::string> argv;
    std::string label;
    std::string output = "/dev/null";
    std::vector<int> okStatuses = {0};
};

// The size of the work, shown in the benchmark table.
inline void PublishSize(benchmark::State& state, double items, const std::string& file)
{
    state.counters["size"] = items;
    std::error_code error;
    const auto bytes = std::filesystem::file_size(file, error);
    if (!error) state.counters["size_mb"] = static_cast<double>(bytes) / (1 << 20);
}

// The program's side of a benchmark: the time and the peak memory of its work in every
// iteration.
class WorkTimes {
public:
    template <typename Work>
    void Time(benchmark::State& state, Work& work)
    {
        const PeakMemory memory;
        const double seconds = SecondsOf(work);
        peakMb_ = std::max(peakMb_, memory.ExtraMb());
        seconds_.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    const std::vector<double>& Seconds() const { return seconds_; }
    // program_ms (the median) and peak_mb.
    void Publish(benchmark::State& state) const
    {
        state.counters["program_ms"] = 1000 * Median(seconds_);
        state.counters["peak_mb"] = peakMb_;
    }

private:
    std::vector<double> seconds_;
    double peakMb_ = 0;
};

// The counters of a comparison: both medians, their ratio and the reference's name.
inline void PublishComparison(benchmark::State& state, const std::vector<double>& program,
                              const std::vector<double>& reference, const std::string& label)
{
    state.counters["program_ms"] = 1000 * Median(program);
    state.counters["reference_ms"] = 1000 * Median(reference);
    state.counters["ratio"] = Median(program) / Median(reference);
    state.SetLabel(label);
}

// prepare runs untimed before the tool and the work; the iteration time is the work's (use
// UseManualTime). goalRatio 0 means the issue set no ratio.
template <typename Prepare, typename Work>
void CompareWithTool(benchmark::State& state, Prepare prepare, Work work, const Tool& tool,
                     double goalRatio = 0)
{
    WorkTimes program;
    std::vector<double> reference;
    for (auto _ : state) {
        prepare();
        // The tool first, so that it sees the data as prepared, before the work changes it.
        const ChildRun run = RunChild(tool.argv, tool.output, tool.okStatuses);
        if (!run.ok) {
            state.SkipWithError(("the reference failed: " + tool.label).c_str());
            return;
        }
        reference.push_back(run.seconds);
        program.Time(state, work);
    }
    program.Publish(state);
    PublishComparison(state, program.Seconds(), reference, tool.label);
    if (goalRatio > 0) state.counters["goal_ratio"] = goalRatio;
}

// Times only the work of each iteration, after an untimed prepare (use UseManualTime), and
// publishes the median as program_ms.
template <typename Prepare, typename Work>
void TimeWork(benchmark::State& state, Prepare prepare, Work work)
{
    WorkTimes program;
    for (auto _ : state) {
        prepare();
        program.Time(state, work);
    }
    program.Publish(state);
}

// Registers a comparison at 100,000 and at 1,000,000 records or lines, so that the growth
// shows; the size is state.range(0).
#define AT_TWO_SIZES(function)                                                                        \
    BENCHMARK(function)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(100000)->Iterations(15); \
    BENCHMARK(function)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(1000000)->Iterations(7)

// The main() of a benchmark that works on files: runs the benchmarks in a fresh scratch
// directory that writeSamples (when given) fills first, and removes it at the end.
inline int RunInScratchDirectory(int argc, char** argv, const std::string& name,
                                 void (*writeSamples)() = nullptr)
{
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);
    if (writeSamples) writeSamples();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::filesystem::current_path("/");
    std::filesystem::remove_all(directory);
    return 0;
}
