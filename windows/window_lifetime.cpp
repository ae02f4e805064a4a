#include "windows/window_lifetime.h"

#include <QEvent>
#include <QWidget>

KeepOpen::KeepOpen(QWidget* window) : window_(window)
{
    if (window_) window_->installEventFilter(this);
}

KeepOpen::~KeepOpen()
{
    if (window_) window_->removeEventFilter(this);
}

bool KeepOpen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
