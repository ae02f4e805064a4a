#pragma once

#include <QEvent>
#include <QKeyEvent>

// True for a key press of Enter or Return, the key that one-line boxes swallow to move the
// focus along.
inline bool IsEnterPress(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
