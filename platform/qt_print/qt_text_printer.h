#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/text_printer.h"

class QObject;
class QPrinter;

// Prints text lines through Qt's print system in IPAGothic, one column per Shift-JIS
// byte, to the printer chosen in the print dialog, or to a PDF file in the working
// directory when no printer is installed. A job stays open across lines until EndJob().
//
// On a printer every job is one print job, and the jobs ended while the printer is held are
// one print job together. In a PDF file the jobs ended during one turn of
// the event loop (one action of the user: a sheet of labels after another, the copies of a
// postcard) are pages of one document, each job from a new page; the file is finished and
// the user told once, when control returns to the event loop (or when the printer goes);
// jobs ended while the printer is held are one document too.
class QtTextPrinter : public TextPrinter {
public:
    // Tells the user something about a finished job (where its PDF file went).
    using Notice = std::function<void(const std::string& text)>;

    QtTextPrinter();
    ~QtTextPrinter() override;
    void PrintLine(int blanks, const std::string& text) override;
    void PrintEmptyLine() override;
    void EndJob() override;
    int ShowPrintDialog() override;
    void SetPaper(const PaperSize& paper) override;
    void PrintPage(const PageDrawing& page) override;
    void Preview(const std::string& title, const std::function<void(TextPrinter&)>& print) override;
    bool PreviewBeforePrinting(const std::string& title,
                               const std::function<void(TextPrinter&)>& print) override;
    void Hold() override { ++holds_; }
    void Release() override;

    // Sends every job to a PDF file, as when no printer is installed.
    void SetPdfOnly(bool pdfOnly) { pdfOnly_ = pdfOnly; }
    // Replaces the message box that tells the user where a PDF file went.
    void SetNotice(Notice notice) { notice_ = std::move(notice); }
    // Finishes the PDF document of the jobs ended so far, unless a job is still open; done by
    // itself when control returns to the event loop.
    void FinishPdf();
    // The PDF file last finished, or "" when the last job went to a printer.
    const std::string& LastPdfFile() const { return lastPdfFile_; }

private:
    struct Document;
    QPrinter& Printer();
    // The document that the next line goes into, with a job open in it.
    Document& CurrentJob();
    void EndDocument();
    // Finishes the PDF document when control is back in the event loop and nothing holds it.
    void QueueFinish();

    PaperSize paper_;
    std::unique_ptr<QPrinter> printer_;  // keeps the dialog's choice between jobs
    std::unique_ptr<Document> document_;
    std::unique_ptr<QObject> finishContext_;  // a queued finish runs only while it lives
    bool finishQueued_ = false;
    int holds_ = 0;
    bool pdfOnly_ = false;
    Notice notice_;
    std::string lastPdfFile_;
};
