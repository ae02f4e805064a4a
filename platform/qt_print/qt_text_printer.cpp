#include "platform/qt_print/qt_text_printer.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "platform/qt_print/page_painter.h"
#include "platform/qt_print/run_preview_dialog.h"

namespace {

// A new file in the working directory named by the date and time, never one that exists.
QString DatedPdfPath()
{
    const QString stem = QStringLiteral("TOMOKA-") + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    QString path = QDir::current().absoluteFilePath(stem + ".pdf");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir::current().absoluteFilePath(stem + "-" + QString::number(n) + ".pdf");
    return path;
}

void ShowNoticeBox(const std::string& text)
{
    QMessageBox::information(QApplication::activeWindow(), QStringLiteral("TOMOKA"),
                             QString::fromStdString(text));
}

// What a print would send to the printer, kept to be painted again whenever the preview
// asks for its pages.
class JobRecording : public TextPrinter {
public:
    void PrintLine(int blanks, const std::string& text) override
    {
        Step& step = Add(Kind::Line);
        step.blanks = blanks;
        step.text = text;
    }
    void PrintEmptyLine() override { Add(Kind::EmptyLine); }
    void EndJob() override { Add(Kind::End); }
    int ShowPrintDialog() override { return 0; }
    void SetPaper(const PaperSize& paper) override { Add(Kind::Paper).paper = paper; }
    void PrintPage(const PageDrawing& page) override { Add(Kind::Page).page = page; }
    void Preview(const std::string&, const std::function<void(TextPrinter&)>&) override {}

    void PaintOn(PagePainter& painter) const
    {
        for (const Step& step : steps_) {
            switch (step.kind) {
                case Kind::Line:
                    painter.Line(step.blanks, QString::fromStdString(step.text));
                    break;
                case Kind::EmptyLine:
                    painter.EmptyLine();
                    break;
                case Kind::End:
                    painter.EndJob();
                    break;
                case Kind::Paper:
                    painter.SetPaper(step.paper);
                    break;
                case Kind::Page:
                    painter.Page(step.page);
                    break;
            }
        }
    }

private:
    enum class Kind { Line, EmptyLine, End, Paper, Page };
    struct Step {
        Kind kind = Kind::Line;
        int blanks = 0;
        std::string text;
        PaperSize paper;
        PageDrawing page;
    };
    Step& Add(Kind kind)
    {
        steps_.emplace_back();
        steps_.back().kind = kind;
        return steps_.back();
    }
    std::vector<Step> steps_;
};

}  // namespace

// One document being printed. On a printer it holds one job; in a PDF file the jobs of one
// turn of the event loop.
struct QtTextPrinter::Document {
    explicit Document(QPrinter& printer) : painter(printer) {}
    PagePainter painter;
    QString pdfPath;         // empty when printing to a printer
    bool jobOpen = false;    // lines printed since the last end of a job
    bool jobsEnded = false;  // the document holds ended jobs
};

QtTextPrinter::QtTextPrinter() : finishContext_(std::make_unique<QObject>()), notice_(ShowNoticeBox) {}

QtTextPrinter::~QtTextPrinter()
{
    if (document_) EndDocument();
}

QPrinter& QtTextPrinter::Printer()
{
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

QtTextPrinter::Document& QtTextPrinter::CurrentJob()
{
    if (document_) {
        document_->jobOpen = true;
        return *document_;
    }
    QPrinter& printer = Printer();
    // Copies are printed by the caller, one job each.
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
    QString pdfPath;
    if (pdfOnly_ || QPrinterInfo::availablePrinters().isEmpty()) {
        pdfPath = DatedPdfPath();
        SetUpPdfOutput(printer, pdfPath);
    }
    document_ = std::make_unique<Document>(printer);
    document_->pdfPath = pdfPath;
    document_->jobOpen = true;
    document_->painter.SetPaper(paper_);
    return *document_;
}

void QtTextPrinter::PrintLine(int blanks, const std::string& text)
{
    CurrentJob().painter.Line(blanks, QString::fromStdString(text));
}

void QtTextPrinter::PrintEmptyLine()
{
    CurrentJob().painter.EmptyLine();
}

void QtTextPrinter::SetPaper(const PaperSize& paper)
{
    paper_ = paper;
    if (document_) document_->painter.SetPaper(paper);
}

void QtTextPrinter::PrintPage(const PageDrawing& page)
{
    CurrentJob().painter.Page(page);
}

void QtTextPrinter::EndJob()
{
    if (!document_ || !document_->jobOpen) return;
    document_->jobOpen = false;
    if (document_->pdfPath.isEmpty() && holds_ == 0) {
        EndDocument();
        return;
    }
    document_->painter.EndJob();
    document_->jobsEnded = true;
    QueueFinish();
}

void QtTextPrinter::Release()
{
    if (holds_ == 0 || --holds_ > 0 || !document_ || !document_->jobsEnded) return;
    // The jobs ended while held go to a printer as one print job, now.
    if (document_->pdfPath.isEmpty()) {
        if (!document_->jobOpen) EndDocument();
        return;
    }
    QueueFinish();
}

void QtTextPrinter::QueueFinish()
{
    if (finishQueued_ || holds_ > 0) return;
    finishQueued_ = true;
    QTimer::singleShot(0, finishContext_.get(), [this] {
        finishQueued_ = false;
        if (holds_ == 0) FinishPdf();
    });
}

void QtTextPrinter::FinishPdf()
{
    if (document_ && !document_->pdfPath.isEmpty() && !document_->jobOpen) EndDocument();
}

void QtTextPrinter::EndDocument()
{
    const bool written = document_->painter.End();
    const QString pdfPath = document_->pdfPath;
    document_.reset();
    lastPdfFile_ = pdfPath.toStdString();
    if (pdfPath.isEmpty() || !notice_) return;
    const std::string path = QDir::toNativeSeparators(pdfPath).toStdString();
    notice_(written ? "印刷結果をPDFファイルに保存しました。\n" + path
                    : "PDFファイルに書き込めませんでした。\n" + path);
}

int QtTextPrinter::ShowPrintDialog()
{
    // The printer cannot be set up while a document is being painted on it.
    if (document_) EndDocument();
    QPrinter& printer = Printer();
    printer.setFromTo(1, 1);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setMinMax(1, 10);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    printer.setFromTo(1, 1);
    return accepted ? std::max(printer.copyCount(), 1) : 0;
}

void QtTextPrinter::Preview(const std::string& title, const std::function<void(TextPrinter&)>& print)
{
    JobRecording recording;
    print(recording);
    // The preview prints on the printer chosen before; without one it saves a PDF file.
    if (document_) EndDocument();
    QPrinter& printer = Printer();
    printer.setCopyCount(1);
    if (pdfOnly_ || QPrinterInfo::availablePrinters().isEmpty()) SetUpPdfOutput(printer, DatedPdfPath());
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setObjectName("PrintPreview");
    dialog.setWindowTitle(QString::fromStdString(title));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&recording](QPrinter* target) {
        // The preview paints through a picture engine; printing from it paints on the printer.
        const bool preview = target->paintEngine() && target->paintEngine()->type() == QPaintEngine::Picture;
        PagePainter painter(*target, preview);
        recording.PaintOn(painter);
        painter.End();
    });
    dialog.exec();
}

bool QtTextPrinter::PreviewBeforePrinting(const std::string& title,
                                          const std::function<void(TextPrinter&)>& print)
{
    JobRecording recording;
    print(recording);
    if (document_) EndDocument();
    QPrinter& printer = Printer();
    printer.setCopyCount(1);
    // Only the preview paints on the printer here; the caller prints afterwards.
    RunPreviewDialog dialog(
        printer, QString::fromStdString(title),
        [&recording](QPrinter& target) {
            PagePainter painter(target, true);
            recording.PaintOn(painter);
            painter.End();
        },
        QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}
