// Batch work on an address file of 100,000 records, each measured against a reference tool
// run on the same data in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
#include "core/cp932.h"
#include "core/line_file.h"

namespace {

constexpr int kRecords = 100000;
std::map<std::string, double> meanSeconds;

AddressFields SampleFields(int i)
{
    AddressFields fields;
    const std::string n = std::to_string(i);
    fields[AddressField::Id] = i % 7 == 0 ? "S" : "1";
    fields[AddressField::Birthday] = "1970/1/" + std::to_string(i % 28 + 1);
    fields[AddressField::Name] = "山田太郎" + n + "(ﾔﾏﾁｬﾝ)";
    fields[AddressField::Phone1] = "03-" + n + "-1234";
    fields[AddressField::Phone2] = "090-" + n;
    fields[AddressField::PostalCode] = "100" + std::to_string(i % 1000);
    fields[AddressField::Address] = "東京都千代田区丸の内" + n + "丁目 ビル" + std::to_string(i % 50) + "階";
    fields[AddressField::Notes1] = "友人, 同窓会 \"幹事\"";
    fields[AddressField::Notes2] = "memo " + n;
    fields[AddressField::Furigana] = "ﾔﾏﾀﾞ";
    fields[AddressField::CardMark1] = "1";
    return fields;
}

void WriteSampleFiles()
{
    std::string records;
    std::string log;
    for (int i = 0; i < kRecords; ++i) {
        const AddressRecord record = EncodeRecord(SampleFields(i));
        records.append(record.data(), record.size());
        log += EncodeCp932("受信 " + std::to_string(i) + " $N鈴木花子" + std::to_string(i) + "$T03-1111-" +
                           std::to_string(i) + "$Y1000001$A東京都港区芝公園4-2-8$K" + "ｽｽﾞｷ\r\n");
    }
    WriteFileAtomic("JYUSHO.DAT", records);
    WriteFileAtomic("SAMPLE.DAT", records);
    WriteFileAtomic("LOG.TXT", log);
    WriteFileAtomic("NEEDLE.TXT", EncodeCp932("該当者なし"));
}

// Runs body once per iteration, timing only the body, and remembers the mean.
template <typename Prepare, typename Body>
void Measure(benchmark::State& state, const std::string& name, Prepare prepare, Body body)
{
    double total = 0;
    for (auto _ : state) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        body();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    meanSeconds[name] = total / static_cast<double>(state.iterations());
}

void Nothing() {}

void Run(const std::string& command)
{
    if (std::system(command.c_str()) == -1) std::fprintf(stderr, "cannot run: %s\n", command.c_str());
}

void BM_SearchNothingFound(benchmark::State& state)
{
    AddressFile file;
    file.Open("SAMPLE.DAT");
    const std::string needle = EncodeCp932("該当者なし");
    Measure(state, "search", Nothing, [&] {
        const SearchResult result = FindText(file, needle, 1);
        benchmark::DoNotOptimize(result);
    });
}

void BM_GrepCount(benchmark::State& state)
{
    Measure(state, "grep", Nothing, [] { Run("LC_ALL=C grep -c -F -f NEEDLE.TXT SAMPLE.DAT > /dev/null"); });
}

void BM_ExportAll(benchmark::State& state)
{
    AddressFile file;
    file.Open("SAMPLE.DAT");
    Measure(
        state, "export", [] { RemoveFile("ALL.CSV"); }, [&] { ExportCsv(file, "ALL.CSV", kCsvQuoted); });
}

void BM_IconvCsv(benchmark::State& state)
{
    Measure(state, "iconv", Nothing, [] { Run("iconv -f CP932 -t UTF-8 ALL.CSV > /dev/null"); });
}

void BM_ImportAll(benchmark::State& state)
{
    AddressFile file;
    Measure(
        state, "import",
        [&] {
            file.Close();
            RemoveFile("IMPORT.DAT");
            file.Open("IMPORT.DAT");
        },
        [&] { ImportCsv(file, "ALL.CSV"); });
}

void BM_CarryOverAll(benchmark::State& state)
{
    AddressFile file;
    file.Open("JYUSHO.DAT");
    Measure(state, "carry-over", Nothing, [&] { CarryOverCardMarks(file); });
}

void BM_ExtractLog(benchmark::State& state)
{
    AddressFile file;
    Measure(
        state, "extraction",
        [&] {
            file.Close();
            RemoveFile("EXTRACT.DAT");
            file.Open("EXTRACT.DAT");
        },
        [&] { ExtractFromLog(file, "LOG.TXT"); });
}

void PrintRatio(const char* what, const std::string& ours, const std::string& reference, double limit)
{
    const double ratio = meanSeconds[ours] / meanSeconds[reference];
    std::printf("%-48s %8.1f ms / %8.1f ms = %5.2f (limit %.1f) %s\n", what, meanSeconds[ours] * 1000,
                meanSeconds[reference] * 1000, ratio, limit, ratio <= limit ? "ok" : "TOO SLOW");
}

}  // namespace

BENCHMARK(BM_SearchNothingFound)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GrepCount)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ExportAll)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_IconvCsv)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ImportAll)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CarryOverAll)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ExtractLog)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("bench-address-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);
    WriteSampleFiles();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%d records\n", kRecords);
    PrintRatio("search finding nothing vs grep -c", "search", "grep", 1.5);
    PrintRatio("export all to CSV vs iconv of the CSV", "export", "iconv", 2.0);
    PrintRatio("import of that CSV vs iconv of the CSV", "import", "iconv", 3.0);
    std::printf("%-48s %8.1f ms (limit 1000)\n", "carry-over of all records",
                meanSeconds["carry-over"] * 1000);
    std::printf("%-48s %8.1f ms (limit 1000)\n", "extraction of 100,000 tagged log lines",
                meanSeconds["extraction"] * 1000);

    std::filesystem::current_path("/");
    std::filesystem::remove_all(directory);
    return 0;
}
