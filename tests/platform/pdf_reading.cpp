/*
 * Runs poppler's command line tools on a PDF file and turns their output into page sizes, words,
 * page texts and measurements of ink. Text and sizes are parsed from what the tools write to
 * standard output, with points converted to millimetres. The ink functions have one page rendered
 * to a temporary PNG in the current directory and scan a rectangle of its pixels. Nothing is kept
 * between calls, so each call starts a tool anew.
 */
#include "tests/platform/pdf_reading.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace {

// For example, a page 595.28 pt wide comes out as 210 mm.
constexpr double kMillimetresPerPoint = 25.4 / 72.0;

// Waits up to a minute and returns whatever was written to standard output. The exit code is not
// looked at: a tool that cannot start gives an empty string, which the callers turn into an empty
// result.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString Unescape(QString text)
{
    // The ampersand comes last: replaced first, it would turn "&amp;lt;" into "&lt;" and then
    // wrongly into "<".
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
}

}  // namespace

std::vector<PdfPageSize> PdfPageSizes(const std::string& path)
{
    // With a page range pdfinfo prints one numbered size line per page, which the pattern below
    // needs. The upper end just has to lie beyond the last page.
    const QString info = Run("pdfinfo", {"-f", "1", "-l", "100000", QString::fromStdString(path)});
    static const QRegularExpression size(R"re(Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+) pts)re");
    std::vector<PdfPageSize> sizes;
    for (auto match = size.globalMatch(info); match.hasNext();) {
        const auto m = match.next();
        sizes.push_back({m.captured(1).toDouble() * kMillimetresPerPoint,
                         m.captured(2).toDouble() * kMillimetresPerPoint});
    }
    return sizes;
}

std::vector<PdfWord> PdfWords(const std::string& path)
{
    const QString html = Run("pdftotext", {"-bbox", QString::fromStdString(path), "-"});
    // Matches either the start of a page or a whole word. The matches come in document order, so
    // the page count at any moment belongs to the words that follow.
    static const QRegularExpression item(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    int page = 0;
    for (auto match = item.globalMatch(html); match.hasNext();) {
        const auto m = match.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        words.push_back(
            {page, m.captured(1).toDouble() * kMillimetresPerPoint,
             m.captured(2).toDouble() * kMillimetresPerPoint, m.captured(3).toDouble() * kMillimetresPerPoint,
             m.captured(4).toDouble() * kMillimetresPerPoint, Unescape(m.captured(5)).toStdString()});
    }
    return words;
}

std::vector<std::string> PdfLayoutText(const std::string& path)
{
    const QString text = Run("pdftotext", {"-layout", QString::fromStdString(path), "-"});
    std::vector<std::string> pages;
    for (const QString& page : text.split(QChar('\f'))) pages.push_back(page.toStdString());
    // pdftotext ends each page with a form feed, so the split leaves an empty piece at the end:
    // "a\fb\f" gives "a", "b" and "". Empty output gives no pages at all.
    if (!pages.empty() && pages.back().empty()) pages.pop_back();
    return pages;
}

namespace {

QImage RenderedPage(const std::string& path, int page, int dotsPerInch)
{
    const QString number = QString::number(page);
    const QString prefix = QDir::current().absoluteFilePath("rendered-page");
    // With -singlefile the tool writes exactly prefix.png, without a page number in the name. The
    // image is loaded before the file is removed, so the next call can use the same name.
    Run("pdftoppm", {"-r", QString::number(dotsPerInch), "-f", number, "-l", number, "-png", "-singlefile",
                     QString::fromStdString(path), prefix});
    const QImage image(prefix + ".png");
    QFile::remove(prefix + ".png");
    return image;
}

}  // namespace

int RedPixels(const std::string& path, int page, double left, double top, double width, double height)
{
    constexpr int kDotsPerInch = 150;
    const QImage image = RenderedPage(path, page, kDotsPerInch);
    // About 5.9 pixels to the millimetre; the loops also stop at the edges of the image.
    const double perMillimetre = kDotsPerInch / 25.4;
    int red = 0;
    for (int y = static_cast<int>(top * perMillimetre);
         y < (top + height) * perMillimetre && y < image.height(); ++y)
        for (int x = static_cast<int>(left * perMillimetre);
             x < (left + width) * perMillimetre && x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Strong red with weak green and blue: white paper fails on the last two, black ink on
            // the first.
            if (colour.red() > 180 && colour.green() < 150 && colour.blue() < 150) ++red;
        }
    return red;
}

std::vector<InkRun> InkRuns(const std::string& path, int page, double left, double top, double width,
                            double height)
{
    // Gaps of tenths of a millimetre are measured here, so a pixel row must be thin: about 0.04
    // mm.
    constexpr int kDotsPerInch = 600;
    const QImage image = RenderedPage(path, page, kDotsPerInch);
    const double perMillimetre = kDotsPerInch / 25.4;
    const int x0 = static_cast<int>(left * perMillimetre),
              x1 = static_cast<int>((left + width) * perMillimetre);
    std::vector<InkRun> runs;
    bool inRun = false;
    for (int y = static_cast<int>(top * perMillimetre);
         y < (top + height) * perMillimetre && y < image.height(); ++y) {
        bool ink = false;
        // One dark pixel is enough to count the row as inked, and the scan of the row stops there.
        for (int x = x0; x < x1 && x < image.width() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 128;
        // A run opens at the first inked row after a blank one and grows with each further inked
        // row. Its bottom is the lower edge of the row, y + 1, so a run of a single row still has
        // a height.
        if (ink && !inRun) runs.push_back({y / perMillimetre, y / perMillimetre});
        if (ink) runs.back().bottom = (y + 1) / perMillimetre;
        inRun = ink;
    }
    return runs;
}
