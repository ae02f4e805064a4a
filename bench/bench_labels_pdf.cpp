// Address labels for 10,000 records rendered to PDF through the real text printer: once as
// sheets of 3 x 8 labels in character cells (one job per sheet, all in the one file of the
// action), once as one long job, and once on the common A4 sheet of 3 x 8 labels measured in
// millimetres. Reports the time, the pages and the pages per second.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "bench/pdf_world.h"
#include "printing/label_products.h"
#include "printing/label_sheet.h"
#include "tests/support/test_world.h"

namespace {

constexpr int kRecords = 10000;

int CountPdfPages(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex page(R"(/Type\s*/Page(?![a-zA-Z]))");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), {}));
}

// Counts the pages of the PDF files in the current directory and removes them.
int TakePages()
{
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path())) {
        if (entry.path().extension() != ".pdf") continue;
        pages += CountPdfPages(entry.path());
        std::filesystem::remove(entry.path());
    }
    return pages;
}

void PrintLabels(benchmark::State& bench, int rowsPerSheet, bool millimetres = false)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path directory = std::filesystem::temp_directory_path() / "tomoka-bench-labels";
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);

    PdfWorld pdf;
    TestWorld& world = pdf.world;
    Context& context = pdf.context;
    world.state.print.LabelLayout = {80, 2, 2, 24, 1, rowsPerSheet, 3, 2, 0, 0};
    world.state.print.paper.labelsInMillimetres = millimetres;
    world.state.print.paper.labelSheet = LabelProducts()[3];  // A4 24 labels, 70 x 33.9 mm

    int pages = 0;
    long files = 0;
    for (auto _ : bench) {
        ResetLabelBuffers(context);
        world.state.labels.LabelsWaiting = 0;
        world.state.labels.RowsPrinted = 0;
        for (int i = 0; i < kRecords; ++i)
            AddLabel(context, {i % 10 == 0 ? "9" : "", "山田太郎" + std::to_string(i), "100-0001",
                               "東京都千代田区 丸の内1-1-1 ビル" + std::to_string(i)});
        FlushLabels(context);
        // The file is finished when control returns to the event loop.
        QCoreApplication::processEvents();
        bench.PauseTiming();
        files += std::distance(std::filesystem::directory_iterator(directory), {});
        pages += TakePages();
        bench.ResumeTiming();
    }
    bench.counters["pages"] = benchmark::Counter(pages, benchmark::Counter::kAvgIterations);
    bench.counters["files"] =
        benchmark::Counter(static_cast<double>(files), benchmark::Counter::kAvgIterations);
    bench.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(directory);
}

void BM_LabelSheetsToPdf(benchmark::State& bench)
{
    PrintLabels(bench, 8);
}
void BM_LabelsInOneLongPdfJob(benchmark::State& bench)
{
    PrintLabels(bench, 32767);
}

void BM_MillimetreLabelSheetsToPdf(benchmark::State& bench)
{
    PrintLabels(bench, 8, true);
}

BENCHMARK(BM_LabelSheetsToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LabelsInOneLongPdfJob)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MillimetreLabelSheetsToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
