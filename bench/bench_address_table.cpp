// The address table at 100,000 and 1,000,000 records, each job a whole process
// (address_table_probe): opening it (every live record in reading order; goal 300 ms at a
// million) and a sort by reading against LC_ALL=C sort of the same readings, one a line
// (goal 1.5×). Then one card run of 150 New Year cards: the preview of the whole run painted
// page by page and the run printed into one PDF file (goal 1 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <map>
#include <random>

#include "address/card_run.h"
#include "bench/pdf_world.h"
#include "bench/tool_comparison.h"
#include "core/cp932.h"
#include "core/line_file.h"
#include "platform/qt_print/qt_text_printer.h"
#include "platform/qt_print/run_preview_dialog.h"
#include "printing/label_sheet.h"
#include "tests/support/test_world.h"

namespace {

const std::string kProbe = TOMOKA_BENCH_DIR "/address_table_probe";

// A reading of random kana: a family name of two to four, a blank, a given name of two to three.
std::string RandomReading(std::mt19937& random)
{
    static const std::vector<std::string> kana = [] {
        std::vector<std::string> all;
        const std::string letters =
            "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんが"
            "ぎぐげござじずぜぞだでどばびぶべぼぱぴぷぺぽゃゅょっ";
        for (size_t at = 0; at < letters.size(); at += 3) all.push_back(letters.substr(at, 3));
        return all;
    }();
    std::string reading;
    const auto part = [&](int shortest, int longest) {
        const int length = std::uniform_int_distribution<int>(shortest, longest)(random);
        for (int i = 0; i < length; ++i)
            reading += kana[std::uniform_int_distribution<size_t>(0, kana.size() - 1)(random)];
    };
    part(2, 4);
    reading += " ";
    part(2, 3);
    return reading;
}

struct Sample {
    std::string records, readings;
};

const Sample& SampleOf(int count)
{
    static std::map<int, Sample> samples;
    auto [it, added] = samples.try_emplace(count, Sample{"JYUSHO-" + std::to_string(count) + ".DAT",
                                                         "READINGS-" + std::to_string(count) + ".TXT"});
    if (!added) return it->second;
    std::mt19937 random(count);
    std::string records, lines;
    for (int i = 0; i < count; ++i) {
        AddressFields fields;
        const std::string n = std::to_string(i);
        fields[AddressField::Name] = "山田太郎" + n;
        fields[AddressField::Furigana] = RandomReading(random);
        fields[AddressField::PostalCode] = "100-0001";
        fields[AddressField::Address] = "東京都千代田区丸の内" + n + "丁目 ビル";
        fields[AddressField::CardMark2] = "1";
        const AddressRecord record = EncodeRecord(fields);
        records.append(record.data(), record.size());
        lines += EncodeCp932(fields[AddressField::Furigana]) + "\n";
    }
    if (!WriteFileAtomic(it->second.records, records) || !WriteFileAtomic(it->second.readings, lines))
        std::abort();
    return it->second;
}

// Runs the probe and the tool alternately; the probe's times are the program's.
void CompareProbe(benchmark::State& state, const std::string& mode, const Tool& tool, double goalRatio)
{
    const Sample& sample = SampleOf(static_cast<int>(state.range(0)));
    std::vector<double> program, reference;
    for (auto _ : state) {
        const ChildRun toolRun = RunChild(tool.argv, tool.output);
        const ChildRun probeRun = RunChild({kProbe, mode, sample.records});
        if (!toolRun.ok || !probeRun.ok) {
            state.SkipWithError("a process failed");
            return;
        }
        reference.push_back(toolRun.seconds);
        program.push_back(probeRun.seconds);
        state.SetIterationTime(probeRun.seconds);
    }
    PublishComparison(state, program, reference, tool.label);
    if (goalRatio > 0) state.counters["goal_ratio"] = goalRatio;
    PublishSize(state, static_cast<double>(state.range(0)), sample.records);
}

void BM_OpenAddressTable(benchmark::State& state)
{
    const Sample& sample = SampleOf(static_cast<int>(state.range(0)));
    CompareProbe(state, "open", {{"cat", sample.records}, "cat of the address file"}, 0);
    if (state.range(0) >= 1000000) state.counters["goal_ms"] = 300;
}
AT_TWO_SIZES(BM_OpenAddressTable);

void BM_SortAddressTableByReading(benchmark::State& state)
{
    const Sample& sample = SampleOf(static_cast<int>(state.range(0)));
    CompareProbe(
        state, "sort",
        {{"env", "LC_ALL=C", "sort", "-o", "/dev/null", sample.readings}, "LC_ALL=C sort of the readings"},
        1.5);
}
AT_TWO_SIZES(BM_SortAddressTableByReading);

// Preview (every page painted) and print of a run of 150 cards into one PDF file.
void BM_CardRunPreviewToPdf(benchmark::State& state)
{
    constexpr int kCards = 150;
    PdfWorld pdf;
    TestWorld& world = pdf.world;
    QtTextPrinter& printer = pdf.printer;
    Context& context = pdf.context;
    world.state.print.sender = {"765-4321", "若葉市みどり町1-2-3", "みどり荘101号", "見本 太郎"};
    world.state.print.paper.formats[0].paper = {100, 148};
    world.state.print.paper.formats[0].layout = SheetLayout::Vertical;
    std::string records;
    for (int i = 0; i < kCards; ++i) {
        AddressFields fields;
        fields[AddressField::Name] = "山田太郎" + std::to_string(i);
        fields[AddressField::PostalCode] = "100-0001";
        fields[AddressField::Address] = "東京都千代田区千代田1-" + std::to_string(i) + " 皇居前ビル２０３";
        const AddressRecord record = EncodeRecord(fields);
        records.append(record.data(), record.size());
    }
    std::vector<std::int32_t> chosen;
    for (int i = 1; i <= kCards; ++i) chosen.push_back(i);
    WorkTimes times;
    int pages = 0;
    for (auto _ : state) {
        if (!WriteFileAtomic("CARDS.DAT", records)) std::abort();
        AddressFile file;
        if (!file.Open("CARDS.DAT")) std::abort();
        const auto work = [&] {
            // The preview's print button, pressed as soon as the preview has painted its pages.
            QTimer::singleShot(0, [&] {
                if (auto* preview = qobject_cast<RunPreviewDialog*>(QApplication::activeModalWidget())) {
                    pages = preview->PageCount();
                    preview->accept();
                }
            });
            const CardRunPlan plan = PlanCardRun(file, chosen, true);
            if (!printer.PreviewBeforePrinting("preview", [&](TextPrinter& shown) {
                    PrintCardPages(context, shown, file, plan.records, false);
                }))
                std::abort();
            PrintCardRun(context, file, plan, false);
            printer.FinishPdf();
            return SecondsOf([&] { std::filesystem::remove(printer.LastPdfFile()); });
        };
        times.Time(state, work);
    }
    times.Publish(state);
    state.counters["pages"] = pages;
    state.counters["goal_ms"] = 1000;
}
BENCHMARK(BM_CardRunPreviewToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunInScratchDirectory(argc, argv, "bench-address-table");
}
