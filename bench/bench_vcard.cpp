// The vCard import of 100,000 and 1,000,000 phone-style cards as a whole process (the probe
// runs the conversion window's action), against iconv converting the same file from UTF-8
// to CP932. Goal: at most 1.5 times iconv, and the import's memory at most 16 MB whatever
// the file's size, since the cards are read one at a time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/tool_comparison.h"
#include "core/line_file.h"

namespace {

const std::string& CardsOf(int count)
{
    static std::map<int, std::string> files;
    auto& path = files[count];
    if (!path.empty()) return path;
    path = "CARDS-" + std::to_string(count) + ".VCF";
    std::ofstream out(path, std::ios::binary);
    std::string card;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;太郎" + n + ";;;\r\nFN:山田 太郎" + n +
               "\r\nX-PHONETIC-LAST-NAME:やまだ\r\nX-PHONETIC-FIRST-NAME:たろう\r\n"
               "TEL;TYPE=CELL:090-1234-" +
               n +
               "\r\nTEL;TYPE=HOME:03-1234-5678\r\nTEL;TYPE=FAX:03-1234-5679\r\n"
               "ADR;TYPE=HOME:;;千代田1-1-" +
               n + ";千代田区;東京都;100-0001;日本\r\nEMAIL;TYPE=HOME:taro" + n +
               "@example.jp\r\nBDAY:1960-04-01\r\nNOTE:年賀状は毎年\\n電話は夜に\r\nEND:VCARD\r\n";
        out << card;
    }
    return path;
}

void BM_VcardImport(benchmark::State& state)
{
    const std::string& cards = CardsOf(static_cast<int>(state.range(0)));
    const std::string probe = std::string(TOMOKA_BENCH_DIR) + "/vcard_import_probe";
    std::vector<double> program, reference;
    double peakMb = 0;
    for (auto _ : state) {
        RemoveFile("JYUSHO.DAT");
        const ChildRun tool = RunChild({"iconv", "-f", "UTF-8", "-t", "CP932", cards});
        const ChildRun run = RunChild({probe, cards}, "PROBE.OUT");
        if (!tool.ok || !run.ok) {
            state.SkipWithError(tool.ok ? "the probe failed" : "iconv failed");
            return;
        }
        std::ifstream in("PROBE.OUT");
        double kb = 0;
        in >> kb;
        peakMb = std::max(peakMb, kb / 1024);
        reference.push_back(tool.seconds);
        program.push_back(run.seconds);
        state.SetIterationTime(run.seconds);
    }
    PublishComparison(state, program, reference, "iconv -f UTF-8 -t CP932 of the file");
    state.counters["goal_ratio"] = 1.5;
    state.counters["peak_mb"] = peakMb;
    state.counters["goal_peak_mb"] = 16;
    PublishSize(state, static_cast<double>(state.range(0)), cards);
    RemoveFile("JYUSHO.DAT");
}

}  // namespace

BENCHMARK(BM_VcardImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(100000)->Iterations(5);
BENCHMARK(BM_VcardImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(1000000)->Iterations(5);

int main(int argc, char** argv)
{
    return RunInScratchDirectory(argc, argv, "bench-vcard");
}
