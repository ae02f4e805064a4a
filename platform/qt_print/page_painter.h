#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <map>
#include <optional>
#include <string>

#include "platform/page_drawing.h"

class QPrinter;

// Paints print jobs on a printer: text lines in IPAGothic, one column per Shift-JIS byte,
// new pages as they fill, and pages drawn in millimetres. Used for the printer, the PDF file
// and the preview alike, so that all three show the same pages.
class PagePainter {
public:
    // A preview also shows what the paper carries already (a postcard's code boxes). Lines keep
    // the printer's margins, and on a PDF file (which has none) a margin of their own.
    explicit PagePainter(QPrinter& printer, bool preview = false);

    void SetPaper(const PaperSize& paper);
    void Line(int blanks, const QString& text);
    void EmptyLine();
    // The next line or page starts on a new page.
    void EndJob() { newPageDue_ = started_; }
    void Page(const PageDrawing& page);
    // Ends the document; false when it could not be written.
    bool End();
    bool Started() const { return started_; }

private:
    bool Begin();
    // Starts the page that the next content goes on: a new one after a job or a drawn page.
    bool ReachJobPage();
    bool NextPage();
    void ApplyPaper();
    void MeasurePage();
    void DrawText(const PageText& text, double pixelsPerMillimetre);

    QPrinter& printer_;
    bool preview_;
    double lineMargin_ = 0;  // device pixels
    QPainter painter_;
    PaperSize paper_;
    bool paperPending_ = true;
    bool started_ = false;
    bool failed_ = false;
    bool newPageDue_ = false;
    double columnWidth_ = 0;
    double lineHeight_ = 0;
    double ascent_ = 0;
    long long linesPerPage_ = 1;
    long long line_ = 0;  // on the current page; may pass the page after empty lines
    std::optional<QFont> textFont_;
    std::optional<QFontMetricsF> textMetrics_;
    double textEmAscent_ = 0.88;
    std::map<std::string, double> emAscents_;  // by font family
    std::string textFontFamily_;
    double textFontSize_ = 0;
};

// The PDF settings of the program's own output: drawn pages reach the paper's edge, lines
// keep a small margin.
void SetUpPdfOutput(QPrinter& printer, const QString& path);
