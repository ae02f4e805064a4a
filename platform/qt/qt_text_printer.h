#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/text_printer.h"

class QPrinter;

// Prints text lines through Qt's print system in IPAGothic, one column per Shift-JIS
// byte, to the printer chosen in the print dialog, or to a PDF file in the working
// directory when no printer is installed. A job stays open across lines until EndJob().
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

    // Sends every job to a PDF file, as when no printer is installed.
    void SetPdfOnly(bool pdfOnly) { pdfOnly_ = pdfOnly; }
    // Replaces the message box that tells the user where a PDF file went.
    void SetNotice(Notice notice) { notice_ = std::move(notice); }
    // The PDF file of the last ended job, or "" when it went to a printer.
    const std::string& LastPdfFile() const { return lastPdfFile_; }

private:
    struct Job;
    QPrinter& Printer();
    Job& CurrentJob();

    std::unique_ptr<QPrinter> printer_;  // keeps the dialog's choice between jobs
    std::unique_ptr<Job> job_;
    bool pdfOnly_ = false;
    Notice notice_;
    std::string lastPdfFile_;
};
