#pragma once

#include <QProxyStyle>

// The desktop's style, with one change: the overflow button of a menu bar gets its picture
// without the plugin search that Qt runs for every picture file it has to guess the format
// of. Every menu bar makes that button, so without this each start loaded all image plugins.
class ProgramStyle : public QProxyStyle {
public:
    // A proxy of the style the application uses now (the desktop's or the one asked for).
    ProgramStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QIcon menuOverflow_;
    mutable QIcon menuOverflowRtl_;
};

// Puts ProgramStyle on the application; done once, before the first window.
void UseProgramStyle();
