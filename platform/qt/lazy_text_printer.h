#pragma once

#include <memory>

#include "platform/text_printer.h"

// The desktop's printer (QtTextPrinter), loaded from the module tomoka-printer the first time
// something is printed or previewed, so that Qt's print support never slows the start. When
// the module cannot be loaded, the user is told once and nothing is printed.
class LazyTextPrinter : public TextPrinter {
public:
    LazyTextPrinter();
    ~LazyTextPrinter() override;

    void PrintLine(int blanks, const std::string& text) override { Get().PrintLine(blanks, text); }
    void PrintEmptyLine() override { Get().PrintEmptyLine(); }
    void EndJob() override { Get().EndJob(); }
    int ShowPrintDialog() override { return Get().ShowPrintDialog(); }
    void SetPaper(const PaperSize& paper) override { Get().SetPaper(paper); }
    void PrintPage(const PageDrawing& page) override { Get().PrintPage(page); }
    void Preview(const std::string& title, const std::function<void(TextPrinter&)>& print) override
    {
        Get().Preview(title, print);
    }
    bool PreviewBeforePrinting(const std::string& title,
                               const std::function<void(TextPrinter&)>& print) override
    {
        return Get().PreviewBeforePrinting(title, print);
    }
    void Hold() override { Get().Hold(); }
    void Release() override { Get().Release(); }

private:
    TextPrinter& Get();
    std::unique_ptr<TextPrinter> printer_;
};
