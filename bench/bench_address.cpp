// Batch work on an address file timed inside one process against its time limit: carry-over
// and log extraction. The search, the CSV import and export run as whole processes against
// their floors (bench/whole_process.py).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "address/address_file.h"
#include "address/address_search.h"
#include "address/card_mark_carry_over.h"
#include "address/csv_export.h"
#include "address/csv_import.h"
#include "address/csv_line.h"
#include "address/log_extraction.h"
#include "bench/jobs/sample_data.h"
#include "bench/tool_comparison.h"
#include "core/cp932.h"
#include "core/line_file.h"

namespace {

// The address file, its CSV and a communication log of a number of records, written
// once per size.
struct Sample {
    std::string records, csv, log;
};

const Sample& SampleOf(int count)
{
    static std::map<int, Sample> samples;
    auto [it, added] = samples.try_emplace(count);
    Sample& sample = it->second;
    if (!added) return sample;
    const std::string n = std::to_string(count);
    sample = {"SAMPLE-" + n + ".DAT", "ALL-" + n + ".CSV", "LOG-" + n + ".TXT"};
    std::string records, log;
    for (int i = 0; i < count; ++i) {
        const AddressRecord record = EncodeRecord(SampleFields(i));
        records.append(record.data(), record.size());
        if (count <= 100000)
            log +=
                EncodeCp932("受信 " + std::to_string(i) + " $N鈴木花子" + std::to_string(i) + "$T03-1111-" +
                            std::to_string(i) + "$Y1000001$A東京都港区芝公園4-2-8$K" + "ｽｽﾞｷ\r\n");
    }
    if (!WriteFileAtomic(sample.records, records) || !WriteFileAtomic(sample.log, log)) std::abort();
    // The CSV that the import reads and iconv converts.
    AddressFile file;
    file.Open(sample.records);
    ExportCsv(file, sample.csv, kCsvQuoted);
    return sample;
}

void Nothing() {}

void FreshFile(AddressFile& file, const std::string& path)
{
    file.Close();
    RemoveFile(path);
    file.Open(path);
}

void BM_CarryOverAll(benchmark::State& state)
{
    const Sample& sample = SampleOf(static_cast<int>(state.range(0)));
    AddressFile file;
    file.Open(sample.records);
    TimeWork(state, Nothing, [&] { CarryOverCardMarks(file); });
    state.counters["goal_ms"] = 1000;
    PublishSize(state, static_cast<double>(state.range(0)), sample.records);
}

void BM_ExtractLog(benchmark::State& state)
{
    const Sample& sample = SampleOf(static_cast<int>(state.range(0)));
    AddressFile file;
    TimeWork(
        state, [&] { FreshFile(file, "EXTRACT.DAT"); }, [&] { ExtractFromLog(file, sample.log); });
    state.counters["goal_ms"] = 1000;
    PublishSize(state, static_cast<double>(state.range(0)), sample.log);
}

}  // namespace

BENCHMARK(BM_CarryOverAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(100000)->Iterations(7);
BENCHMARK(BM_ExtractLog)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(100000)->Iterations(7);

int main(int argc, char** argv)
{
    return RunInScratchDirectory(argc, argv, "bench-address");
}
