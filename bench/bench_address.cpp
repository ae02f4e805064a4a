// Batch work on an address file of 100,000 records: search, export and import measured
// against a reference tool run on the same data in the same run; carry-over and log
// extraction against their time limit. (grep -c exits with 1 when it counts nothing.)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "address/address_file.h"
#include "address/address_search.h"
#include "address/card_mark_carry_over.h"
#include "address/csv_export.h"
#include "address/csv_import.h"
#include "address/csv_line.h"
#include "address/log_extraction.h"
#include "bench/tool_comparison.h"
#include "core/cp932.h"
#include "core/line_file.h"

namespace {

constexpr int kRecords = 100000;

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
    // The CSV that the import reads and iconv converts.
    AddressFile sample;
    sample.Open("SAMPLE.DAT");
    ExportCsv(sample, "ALL.CSV", kCsvQuoted);
}

void Nothing() {}

void FreshFile(AddressFile& file, const char* path)
{
    file.Close();
    RemoveFile(path);
    file.Open(path);
}

constexpr const char* kIconv = "iconv -f CP932 -t UTF-8 ALL.CSV > /dev/null";

void BM_SearchNothingFound(benchmark::State& state)
{
    AddressFile file;
    file.Open("SAMPLE.DAT");
    const std::string needle = EncodeCp932("該当者なし");
    CompareWithTool(
        state, Nothing, [&] { benchmark::DoNotOptimize(FindText(file, needle, 1)); },
        "LC_ALL=C grep -c -F -f NEEDLE.TXT SAMPLE.DAT > /dev/null; [ $? -le 1 ]", "LC_ALL=C grep -c", 1.5);
}

void BM_ExportAll(benchmark::State& state)
{
    AddressFile file;
    file.Open("SAMPLE.DAT");
    CompareWithTool(
        state, [] { RemoveFile("EXPORT.CSV"); }, [&] { ExportCsv(file, "EXPORT.CSV", kCsvQuoted); }, kIconv,
        "iconv -f CP932 -t UTF-8 of the CSV", 2.0);
}

void BM_ImportAll(benchmark::State& state)
{
    AddressFile file;
    CompareWithTool(
        state, [&] { FreshFile(file, "IMPORT.DAT"); }, [&] { ImportCsv(file, "ALL.CSV"); }, kIconv,
        "iconv -f CP932 -t UTF-8 of the CSV", 3.0);
}

void BM_CarryOverAll(benchmark::State& state)
{
    AddressFile file;
    file.Open("JYUSHO.DAT");
    TimeWork(state, Nothing, [&] { CarryOverCardMarks(file); });
    state.counters["goal_ms"] = 1000;
}

void BM_ExtractLog(benchmark::State& state)
{
    AddressFile file;
    TimeWork(
        state, [&] { FreshFile(file, "EXTRACT.DAT"); }, [&] { ExtractFromLog(file, "LOG.TXT"); });
    state.counters["goal_ms"] = 1000;
}

}  // namespace

BENCHMARK(BM_SearchNothingFound)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ExportAll)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ImportAll)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CarryOverAll)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ExtractLog)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    return RunInScratchDirectory(argc, argv, "bench-address", WriteSampleFiles);
}
