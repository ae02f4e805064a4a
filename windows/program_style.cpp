#include "windows/program_style.h"

#include <QApplication>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>

namespace {

// Qt's own overflow pictures, read as PNG without asking the plugins first.
QIcon ReadOverflowIcon(bool rightToLeft)
{
    const QString base = rightToLeft ? ":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-rtl-"
                                     : ":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-";
    QIcon icon;
    for (const char* size : {"16", "32"}) {
        QImageReader reader(base + size + ".png", "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace

ProgramStyle::ProgramStyle() : QProxyStyle(QApplication::style()->name()) {}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton) return QProxyStyle::standardIcon(icon, option, widget);
    const bool rightToLeft = (option ? option->direction : QApplication::layoutDirection()) == Qt::RightToLeft;
    QIcon& cached = rightToLeft ? menuOverflowRtl_ : menuOverflow_;
    if (cached.isNull()) cached = ReadOverflowIcon(rightToLeft);
    return cached.isNull() ? QProxyStyle::standardIcon(icon, option, widget) : cached;
}

void UseProgramStyle()
{
    QApplication::setStyle(new ProgramStyle);
}
