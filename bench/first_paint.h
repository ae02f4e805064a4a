#pragma once

// The end of a start-up measurement, the same for the program and its reference: the process
// ends the moment a window's first paint is on the screen. The paint of the window and its
// children and the flush to the display are one turn of the event loop; the next turn makes
// a round trip to the X server, so that it has drawn what was sent, and ends the process.
#include <unistd.h>
#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

class EndAfterFirstPaint : public QObject {
public:
    explicit EndAfterFirstPaint(QWidget& window) { window.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, [] {
                if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
                    xcb_connection_t* connection = x11->connection();
                    std::free(
                        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
                }
                ::_exit(0);
            });
        }
        return false;
    }

private:
    bool painted_ = false;
};
