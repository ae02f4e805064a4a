#include "platform/qt_print/page_painter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>
#include <QRawFont>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kPointSize = 10.5;
constexpr double kLinesPerInch = 6.0;  // the usual line pitch of text printers
constexpr double kPdfMarginMillimetres = 5.0;
constexpr double kPointsPerMillimetre = 72.0 / 25.4;

QFont LineFont()
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setKerning(false);
    font.setPointSizeF(kPointSize);
    return font;
}

QColor InkColour(PageBox::Ink ink)
{
    switch (ink) {
        case PageBox::Ink::Red:
            return QColor(230, 60, 40);
        case PageBox::Ink::Grey:
            return QColor(150, 150, 150);
        case PageBox::Ink::Black:
            break;
    }
    return Qt::black;
}

// The part of the em above the baseline. The em box of a Japanese font is its typographic
// ascender and descender (OS/2 table); the line metrics Qt reports (ascent and descent) often
// reach beyond it, and a box taken from them would set upright characters higher in their
// cells than turned ones.
double EmAscent(const QFont& font, const QFontMetricsF& metrics)
{
    const QByteArray os2 = QRawFont::fromFont(font).fontTable("OS/2");
    constexpr int kTypoAscender = 68, kTypoDescender = 70;
    if (os2.size() >= kTypoDescender + 2) {
        const auto* bytes = reinterpret_cast<const uchar*>(os2.constData());
        const double ascender = qFromBigEndian<qint16>(bytes + kTypoAscender);
        const double descender = qFromBigEndian<qint16>(bytes + kTypoDescender);
        if (ascender > 0 && descender <= 0) return ascender / (ascender - descender);
    }
    return metrics.ascent() / (metrics.ascent() + metrics.descent());
}

}  // namespace

void SetUpPdfOutput(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

PagePainter::PagePainter(QPrinter& printer, bool preview) : printer_(printer), preview_(preview)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        lineMargin_ = kPdfMarginMillimetres * printer.resolution() / 25.4;
}

void PagePainter::SetPaper(const PaperSize& paper)
{
    if (paper == paper_ && !paperPending_) return;
    paper_ = paper;
    paperPending_ = true;
}

void PagePainter::ApplyPaper()
{
    if (!paperPending_) return;
    paperPending_ = false;
    const double width = std::max(paper_.width, 1.0), height = std::max(paper_.height, 1.0);
    QPageLayout layout = printer_.pageLayout();
    const bool landscape = width > height;
    layout.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    layout.setPageSize(
        QPageSize(landscape ? QSizeF(height, width) : QSizeF(width, height), QPageSize::Millimeter),
        layout.margins());
    printer_.setPageLayout(layout);
}

bool PagePainter::Begin()
{
    if (started_ || failed_) return started_;
    ApplyPaper();
    started_ = painter_.begin(&printer_);
    failed_ = !started_;
    if (!started_) return false;
    const QFont font = LineFont();
    painter_.setFont(font);
    const QFontMetricsF metrics(font, &printer_);
    // Whole-string width, so that rounding of single advances does not add up.
    constexpr int kSample = 100;
    columnWidth_ = metrics.horizontalAdvance(QString(kSample, QLatin1Char(' '))) / kSample;
    lineHeight_ = std::max(metrics.height(), printer_.resolution() / kLinesPerInch);
    ascent_ = metrics.ascent();
    MeasurePage();
    return true;
}

void PagePainter::MeasurePage()
{
    const double pageHeight =
        printer_.pageLayout().paintRectPixels(printer_.resolution()).height() - 2 * lineMargin_;
    linesPerPage_ = std::max(1LL, static_cast<long long>(std::floor(pageHeight / lineHeight_)));
}

bool PagePainter::NextPage()
{
    ApplyPaper();
    if (!printer_.newPage()) return false;
    MeasurePage();
    line_ = 0;
    return true;
}

bool PagePainter::ReachJobPage()
{
    if (!Begin()) return false;
    if (newPageDue_) {
        newPageDue_ = false;
        if (!NextPage()) return false;
    }
    return true;
}

void PagePainter::Line(int blanks, const QString& text)
{
    if (!ReachJobPage()) return;
    while (line_ >= linesPerPage_)
        if (!NextPage()) return;
    if (!text.isEmpty()) {
        painter_.setFont(LineFont());
        const double x = lineMargin_ + std::max(blanks, 0) * columnWidth_;
        const double y = lineMargin_ + static_cast<double>(line_) * lineHeight_ + ascent_;
        painter_.drawText(QPointF(x, y), text);
    }
    ++line_;
}

void PagePainter::EmptyLine()
{
    if (ReachJobPage()) ++line_;
}

void PagePainter::Page(const PageDrawing& page)
{
    if (!Begin()) return;
    // A drawn page never shares its paper with lines or with another page.
    if ((newPageDue_ || line_ > 0) && !NextPage()) return;
    newPageDue_ = false;
    const double resolution = printer_.resolution();
    const double perMillimetre = resolution / 25.4;
    const QRectF paint = printer_.pageLayout().paintRectPixels(static_cast<int>(resolution));
    painter_.save();
    // Millimetres from the paper's edge, whatever the printer's margins.
    painter_.translate(-paint.left(), -paint.top());
    for (const PageBox& box : page.boxes) {
        if (box.previewOnly && !preview_) continue;
        QPen pen(InkColour(box.ink));
        pen.setWidthF(box.line * perMillimetre);
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(QRectF(box.x * perMillimetre, box.y * perMillimetre, box.width * perMillimetre,
                                 box.height * perMillimetre));
    }
    painter_.setPen(Qt::black);
    for (const PageText& text : page.texts) DrawText(text, perMillimetre);
    painter_.restore();
    newPageDue_ = true;
}

void PagePainter::DrawText(const PageText& text, double perMillimetre)
{
    if (text.text.empty() || text.size <= 0) return;
    // The characters of a column share their font: set it up once for them.
    if (!textFont_ || text.font != textFontFamily_ || text.size != textFontSize_) {
        QFont font(QString::fromStdString(text.font));
        font.setKerning(false);
        font.setPointSizeF(text.size * kPointsPerMillimetre);
        textFont_.emplace(font);
        textMetrics_.emplace(font, painter_.device());
        // The font's tables are read once a family; its sizes share the proportion.
        const auto known = emAscents_.find(text.font);
        textEmAscent_ = known != emAscents_.end() ? known->second
                                                  : (emAscents_[text.font] = EmAscent(font, *textMetrics_));
        textFontFamily_ = text.font;
        textFontSize_ = text.size;
    }
    painter_.setFont(*textFont_);
    const QFontMetricsF& metrics = *textMetrics_;
    const QString content = QString::fromStdString(text.text);
    const double size = text.size * perMillimetre;
    const double boxWidth = text.width * perMillimetre;
    const double advance = metrics.horizontalAdvance(content);
    const double squeeze = advance > boxWidth && advance > 0 ? boxWidth / advance : 1.0;
    const double drawnWidth = advance * squeeze;
    const double left =
        text.x * perMillimetre + (text.align == PageText::Align::Centre ? (boxWidth - drawnWidth) / 2 : 0.0);
    const double top = text.y * perMillimetre;
    const double baseline = top + size * textEmAscent_;

    painter_.save();
    switch (text.turn) {
        case PageText::Turn::QuarterRight: {
            // About the centre of its box (its width across, its size down).
            const QPointF centre(text.x * perMillimetre + boxWidth / 2, top + size / 2);
            painter_.translate(centre);
            painter_.rotate(90);
            painter_.translate(-centre);
            break;
        }
        case PageText::Turn::UpperRight:
            // Where vertical fonts put their own forms of "、" and "。".
            painter_.translate(size * 0.68, -size * 0.68);
            break;
        case PageText::Turn::None:
            break;
    }
    painter_.translate(left, baseline);
    painter_.scale(squeeze, 1.0);
    painter_.drawText(QPointF(0, 0), content);
    painter_.restore();
}

bool PagePainter::End()
{
    if (!started_) return !failed_;
    started_ = false;
    return painter_.end();
}
