#include "windows/window_behaviour.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

namespace {

const char* const kPlaced = "tomokaPlaced";

QShortcut* EscapeShortcut(QWidget* window)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    shortcut->setContext(Qt::WindowShortcut);
    return shortcut;
}

// The frame the window manager adds around a window's client area: the window's own once
// it has one, otherwise the main window's as the best guess.
QMargins FrameMargins(const QWidget* window, const QWidget* mainWindow)
{
    const auto margins = [](const QWidget* w) {
        const QRect frame = w->frameGeometry();
        const QRect inner = w->geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    };
    const QMargins own = margins(window);
    if (!own.isNull() || !mainWindow || mainWindow == window) return own;
    return margins(mainWindow);
}

// The visible window this one belongs to, to open it near that.
QWidget* Anchor(QWidget* window, QWidget* mainWindow)
{
    QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (parent && parent->isVisible() && parent != window) return parent;
    if (mainWindow && mainWindow->isVisible() && mainWindow != window) return mainWindow;
    return nullptr;
}

// Where a window of the outer size given opens beside the main window's frame: the first of
// right, below, left and above that lies wholly in the screen's area; otherwise just below
// the widgets to keep in sight, to be pulled onto the screen by the caller.
QRect BesideMainWindow(QSize size, const QWidget* mainWindow, const QList<const QWidget*>& inSight,
                       const QRect& area)
{
    const QRect main = mainWindow->frameGeometry();
    const QRect candidates[] = {
        QRect(QPoint(main.right() + 1, main.top()), size),
        QRect(QPoint(main.left(), main.bottom() + 1), size),
        QRect(QPoint(main.left() - size.width(), main.top()), size),
        QRect(QPoint(main.left(), main.top() - size.height()), size),
    };
    for (const QRect& candidate : candidates)
        if (area.contains(candidate)) return candidate;
    int bottom = main.top();
    for (const QWidget* widget : inSight)
        bottom = std::max(bottom, widget->mapToGlobal(QPoint(0, widget->height())).y());
    return QRect(QPoint(main.left(), bottom + 1), size);
}

class WindowPlacer : public QObject {
public:
    WindowPlacer(QWidget* mainWindow, const QList<const QWidget*>& inSight)
        : QObject(mainWindow), main_(mainWindow), inSight_(inSight)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const Qt::WindowType type = widget->windowType();
            if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog))
                PlaceOnScreen(widget, main_, inSight_);
        }
        return false;
    }

private:
    QPointer<QWidget> main_;
    QList<const QWidget*> inSight_;  // children of the main window, so they live as long as it
};

}  // namespace

void CloseOnEscape(QWidget* window, QAbstractButton* closeButton)
{
    QObject::connect(EscapeShortcut(window), &QShortcut::activated, closeButton, &QAbstractButton::click);
}

void CloseOnEscape(QWidget* window, QAction* closeAction)
{
    QObject::connect(EscapeShortcut(window), &QShortcut::activated, closeAction, &QAction::trigger);
}

void KeepWindowsOnScreen(QWidget* mainWindow, const QList<const QWidget*>& inSight)
{
    qApp->installEventFilter(new WindowPlacer(mainWindow, inSight));
}

void PlaceOnScreen(QWidget* window, QWidget* mainWindow, const QList<const QWidget*>& inSight)
{
    // The window manager places the main window itself on its first showing.
    if (window == mainWindow && !window->testAttribute(Qt::WA_Moved)) return;
    const QScreen* screen = (mainWindow ? mainWindow : window)->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = FrameMargins(window, mainWindow);

    // A window too big for the screen is shrunk as far as it allows.
    const QSize room = area.size().shrunkBy(frame);
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));

    QRect outer(window->geometry().topLeft() - QPoint(frame.left(), frame.top()),
                window->size().grownBy(frame));
    if (!window->property(kPlaced).toBool()) {
        window->setProperty(kPlaced, true);
        if (QWidget* anchor = Anchor(window, mainWindow)) {
            if (anchor == mainWindow)
                outer = BesideMainWindow(outer.size(), mainWindow, inSight, area);
            else
                outer.moveCenter(anchor->frameGeometry().center());
        }
    }
    // Pull the frame inside the screen; the top left corner wins when it cannot fit.
    outer.moveLeft(std::max(area.left(), std::min(outer.left(), area.right() - outer.width() + 1)));
    outer.moveTop(std::max(area.top(), std::min(outer.top(), area.bottom() - outer.height() + 1)));
    window->move(outer.topLeft());
}
