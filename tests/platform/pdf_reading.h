#pragma once

#include <string>
#include <vector>

// Reads a PDF file back through poppler's pdfinfo and pdftotext, in millimetres from each
// page's top left corner.
struct PdfWord {
    int page = 0;  // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
    double Height() const { return yMax - yMin; }
    double Width() const { return xMax - xMin; }
};

struct PdfPageSize {
    double width = 0, height = 0;
};

std::vector<PdfPageSize> PdfPageSizes(const std::string& path);
std::vector<PdfWord> PdfWords(const std::string& path);
// The text of each page as pdftotext lays it out (-layout), pages split at form feeds.
std::vector<std::string> PdfLayoutText(const std::string& path);
// Pixels of red ink (the colour postal boxes are drawn in) within a rectangle of a page, in
// mm from its top left corner, as pdftoppm renders the page at 150 dots an inch.
int RedPixels(const std::string& path, int page, double left, double top, double width, double height);
// The stretches of a page's band, top to bottom, that hold dark ink, in mm (rendered at 600
// dots an inch).
struct InkRun {
    double top = 0, bottom = 0;
};
std::vector<InkRun> InkRuns(const std::string& path, int page, double left, double top, double width,
                            double height);
