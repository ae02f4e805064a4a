// Postcards to PDF through the real printer: the vertical address side (a page drawn in
// millimetres, IPAMincho) against the text layout of the same addresses (lines in
// IPAGothic on the same paper), both in one file of one action, at 100 and 1,000 cards.
// Reports both times, their ratio and the pages per second of the vertical side.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "bench/pdf_world.h"
#include "bench/tool_comparison.h"
#include "platform/qt_print/qt_text_printer.h"
#include "printing/single_sheet.h"
#include "tests/support/test_world.h"

namespace {

// Prints count cards in the given layout and waits for the PDF file; returns the seconds
// spent removing it, which are not measured.
double PrintCards(TestWorld& world, QtTextPrinter& printer, SheetLayout layout, int count)
{
    Platform platform{world.clock,     world.random, world.voice, world.dialogs,
                      world.clipboard, world.help,   printer};
    Context context{world.state, world.stage, platform};
    world.state.print.paper.formats[0].layout = layout;
    for (int i = 0; i < count; ++i)
        PrintSingleSheet(context, {i % 10 == 0 ? "9" : "", "山田太郎" + std::to_string(i), "100-0001",
                                   "東京都千代田区千代田1-" + std::to_string(i) + " 皇居前ビル２０３"});
    QCoreApplication::processEvents();  // the file is finished when control returns
    return SecondsOf([&] { std::filesystem::remove(printer.LastPdfFile()); });
}

void BM_VerticalPostcardsToPdf(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    PdfWorld pdf;
    TestWorld& world = pdf.world;
    QtTextPrinter& printer = pdf.printer;
    world.state.print.sender = {"765-4321", "若葉市みどり町1-2-3", "みどり荘101号", "見本 太郎"};
    world.state.print.SingleSheetFormats[0] = {"ﾊｶﾞｷ", 4, 3, 2};
    world.state.print.paper.formats[0].paper = {100, 148};
    double vertical = 0, text = 0;
    for (auto _ : state) {
        text += SecondsOf([&] { return PrintCards(world, printer, SheetLayout::Text, count); });
        const double seconds =
            SecondsOf([&] { return PrintCards(world, printer, SheetLayout::Vertical, count); });
        vertical += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["program_ms"] = 1000 * vertical / iterations;
    state.counters["reference_ms"] = 1000 * text / iterations;
    state.counters["ratio"] = vertical / text;
    state.counters["pages_per_second"] = count * iterations / vertical;
    state.counters["text_pages_per_second"] = count * iterations / text;
    state.SetLabel("text-layout sheets");
}

BENCHMARK(BM_VerticalPostcardsToPdf)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void NoSamples() {}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunInScratchDirectory(argc, argv, "tomoka-bench-postcards", NoSamples);
}
