// The postal-code dictionary's lookups on the whole table: the first lookup of a fresh
// dictionary (the table is mapped and checked; its pages were first dropped from the page
// cache, so they come from the disk), and a code or an address once the table is mapped.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "address/postal_dictionary.h"
#include "bench/tool_comparison.h"

namespace {

const char kTable[] = TOMOKA_POSTAL_TABLE_FILE;
const char kAddress[] = "北海道札幌市中央区北一条西２丁目１番地 札幌ビル３階";

bool HaveTable(benchmark::State& state)
{
    if (kTable[0] != '\0' && ::access(kTable, R_OK) == 0) return true;
    state.SkipWithError("the build has no postal-code table");
    return false;
}

// Asks the kernel to forget the table's cached pages, so the next read goes to the disk.
void DropFromPageCache()
{
    const int fd = ::open(kTable, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void FirstLookup(benchmark::State& state, bool byAddress)
{
    if (!HaveTable(state)) return;
    std::unique_ptr<PostalDictionary> dictionary;
    TimeWork(
        state,
        [&] {
            dictionary.reset();
            DropFromPageCache();
            dictionary = std::make_unique<PostalDictionary>(kTable);
        },
        [&] {
            benchmark::DoNotOptimize(byAddress ? dictionary->TownsOfAddress(kAddress)
                                               : dictionary->TownsOfCode("1000001"));
        });
    state.counters["goal_ms"] = 50;
}

void LaterLookup(benchmark::State& state, bool byAddress)
{
    if (!HaveTable(state)) return;
    PostalDictionary dictionary(kTable);
    dictionary.TownsOfCode("1000001");
    TimeWork(
        state, [] {},
        [&] {
            benchmark::DoNotOptimize(byAddress ? dictionary.TownsOfAddress(kAddress)
                                               : dictionary.TownsOfCode("0600001"));
        });
    state.counters["goal_ms"] = 1;
}

void BM_PostalFirstLookupByCode(benchmark::State& state)
{
    FirstLookup(state, false);
}
void BM_PostalFirstLookupByAddress(benchmark::State& state)
{
    FirstLookup(state, true);
}
void BM_PostalLookupByCode(benchmark::State& state)
{
    LaterLookup(state, false);
}
void BM_PostalLookupByAddress(benchmark::State& state)
{
    LaterLookup(state, true);
}
BENCHMARK(BM_PostalFirstLookupByCode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_PostalFirstLookupByAddress)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_PostalLookupByCode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(101);
BENCHMARK(BM_PostalLookupByAddress)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(101);

}  // namespace

BENCHMARK_MAIN();
