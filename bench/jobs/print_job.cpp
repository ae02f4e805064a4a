// One print action of the program's real code, run as a process of its own, so that a
// benchmark times it whole (start, loading the printer module, the work, the end) as it times
// the reference tool. The printer is the program's own (tomoka-printer.so, loaded on the
// first print), printing to a PDF file in the current folder as it does without a printer.
//   tomoka-print-job postcards COUNT   COUNT vertical postcards (100 x 148 mm, IPAMincho)
//   tomoka-print-job labels COUNT      COUNT labels on A4 sheets of 3 x 8 labels of 70 x 33.9 mm
// Both are one action: the cards or sheets are pages of one PDF file, whose notice ("saved
// to a PDF file") is closed as a user would; the job ends when it has been shown. Exit status
// 0 when the PDF file was written, 1 when not, 2 for a wrong call; the peak memory as
// bench/jobs/peak_report.h says.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/jobs/peak_report.h"
#include "core/context.h"
#include "platform/qt/desktop_services.h"
#include "printing/label_products.h"
#include "printing/label_sheet.h"
#include "printing/millimetre_labels.h"
#include "printing/single_sheet.h"
#include "tests/support/fakes.h"

namespace {

// The i-th addressee of the samples; every tenth is a company.
AddressToPrint SampleAddress(int i)
{
    const std::string n = std::to_string(i);
    return {i % 10 == 0 ? "9" : "", "山田太郎" + n, "100-0001",
            "東京都千代田区千代田1-" + n + " 皇居前ビル２０３"};
}

void PrintPostcards(Context& context, int count)
{
    PrintSettings& print = context.state.print;
    print.sender = {"765-4321", "若葉市みどり町1-2-3", "みどり荘101号", "見本 太郎"};
    print.SingleSheetFormats[0] = {"ﾊｶﾞｷ", 4, 3, 2};
    print.paper.formats[0].paper = {100, 148};
    print.paper.formats[0].layout = SheetLayout::Vertical;
    for (int i = 0; i < count; ++i) PrintSingleSheet(context, SampleAddress(i));
}

void PrintLabels(Context& context, int count)
{
    PrintSettings& print = context.state.print;
    print.paper.labelsInMillimetres = true;
    print.paper.labelSheet = LabelProducts()[3];  // A4 24 labels, 70 x 33.9 mm
    ResetLabelBuffers(context);
    for (int i = 0; i < count; ++i) AddLabel(context, SampleAddress(i));
    FlushLabels(context);
}

// Closes the notice of the finished PDF file as a user would, and ends the job with it.
class NoticeCloser : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            written = box->text().startsWith(QString::fromUtf8("印刷結果をPDFファイルに保存しました"));
            QTimer::singleShot(0, box, [box] { box->accept(); });
            QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        }
        return false;
    }
    bool written = false;
};

}  // namespace

int main(int argc, char** argv)
{
    MemoryAtStartKb();
    const std::string job = argc == 3 ? argv[1] : "";
    const int count = argc == 3 ? std::atoi(argv[2]) : 0;
    if ((job != "postcards" && job != "labels") || count <= 0) {
        std::fprintf(stderr, "usage: see the comment at the top of bench/jobs/print_job.cpp\n");
        return 2;
    }
    QApplication app(argc, argv);
    NoticeCloser closer;
    app.installEventFilter(&closer);
    DesktopServices services;
    FakeVoicePlayer voice;
    FakeStage stage;
    AppState state;
    Platform platform = services.With(voice);
    Context context{state, stage, platform};
    QTimer::singleShot(0, [&] {
        // One action: the event loop does not run until it has printed everything.
        if (job == "postcards")
            PrintPostcards(context, count);
        else
            PrintLabels(context, count);
    });
    app.exec();
    ReportPeak();
    return closer.written ? 0 : 1;
}
