#pragma once

#include <functional>
#include <string>

#include "platform/page_drawing.h"

// A line printer: every line is a number of blanks followed by a text, laid out in a
// fixed-pitch font with one column per Shift-JIS byte. A job starts with its first line
// and ends with EndJob(); ending a job that has no lines does nothing. Pages drawn in
// millimetres go into the same job, each on a page of its own.
class TextPrinter {
public:
    virtual ~TextPrinter() = default;
    virtual void PrintLine(int blanks, const std::string& text) = 0;
    virtual void PrintEmptyLine() = 0;
    virtual void EndJob() = 0;
    // Lets the user choose and set up the printer (pages from 1 to 1). Returns the number of
    // copies chosen, or 0 when the dialog was cancelled.
    virtual int ShowPrintDialog() = 0;

    // The paper of the pages begun from now on; A4 until set. Lines that continue a page
    // stay on that page's paper.
    virtual void SetPaper(const PaperSize& paper) = 0;
    // One page drawn in millimetres, begun on a fresh page of the job in progress (or of a new
    // job); the job stays open until EndJob().
    virtual void PrintPage(const PageDrawing& page) = 0;
    // Shows what print() prints in a preview window, with the print dialog one click away.
    virtual void Preview(const std::string& title, const std::function<void(TextPrinter&)>& print) = 0;
    // Shows what print() prints in a preview window, page by page, whose print button does not
    // print but tells the caller to: true when the user chose to print (the caller then prints
    // and does what printing entails, such as marking what was printed).
    virtual bool PreviewBeforePrinting(const std::string& title,
                                       const std::function<void(TextPrinter&)>& print)
    {
        Preview(title, print);
        return false;
    }
    // Work that runs the event loop while it prints (to repaint a progress display) holds the
    // printer: until the last hold is released, the jobs it ends stay one output, as they do
    // within one turn of the event loop.
    virtual void Hold() {}
    virtual void Release() {}
};

// Holds a printer for as long as it lives.
class PrinterHold {
public:
    explicit PrinterHold(TextPrinter& printer) : printer_(printer) { printer_.Hold(); }
    ~PrinterHold() { printer_.Release(); }
    PrinterHold(const PrinterHold&) = delete;
    PrinterHold& operator=(const PrinterHold&) = delete;

private:
    TextPrinter& printer_;
};
