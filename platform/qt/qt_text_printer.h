#pragma once

#include <memory>
#include <string>

#include "platform/text_printer.h"

// Prints text lines through Qt's print system in IPAGothic, one column per Shift-JIS
// byte, to the printer chosen in the print dialog, or to a PDF file in the working
// directory when no printer is installed.
class QtTextPrinter : public TextPrinter {
public:
    QtTextPrinter();
    ~QtTextPrinter() override;
    void PrintLine(int blanks, const std::string& text) override;
    void PrintEmptyLine() override;
    void EndJob() override;
    int ShowPrintDialog() override;

private:
    struct Job;
    std::unique_ptr<Job> job_;
};
