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
#include <optional>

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

// The frame moved inside the screen's area; the top left corner wins when it cannot fit.
QRect PulledInside(QRect outer, const QRect& area)
{
    outer.moveLeft(std::max(area.left(), std::min(outer.left(), area.right() - outer.width() + 1)));
    outer.moveTop(std::max(area.top(), std::min(outer.top(), area.bottom() - outer.height() + 1)));
    return outer;
}

// Where a window of the outer size given opens beside the main window's frame: the first of
// right, below, left and above that lies wholly in the screen's area; else the one of them
// that, pulled onto the screen, covers least of the main window and none of the widgets to
// keep in sight; else just below those widgets.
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
    QList<QRect> keep;
    int bottom = main.top();
    for (const QWidget* widget : inSight) {
        keep.push_back(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
        bottom = std::max(bottom, keep.back().bottom());
    }
    std::optional<QRect> best;
    long long bestCover = 0;
    for (const QRect& candidate : candidates) {
        const QRect pulled = PulledInside(candidate, area);
        if (std::any_of(keep.begin(), keep.end(), [&](const QRect& r) { return r.intersects(pulled); }))
            continue;
        const QRect covered = pulled.intersected(main);
        const long long cover = static_cast<long long>(covered.width()) * covered.height();
        if (!best || cover < bestCover) {
            best = pulled;
            bestCover = cover;
        }
    }
    return best ? *best : QRect(QPoint(main.left(), bottom + 1), size);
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
            if (anchor == mainWindow) {
                outer = BesideMainWindow(outer.size(), mainWindow, inSight, area);
                // Below the speech box and the face, a window that reaches past the screen's
                // bottom is made as short as it allows rather than pulled up over them.
                const int room = area.bottom() - outer.top() + 1 - frame.top() - frame.bottom();
                if (outer.bottom() > area.bottom() && room >= window->minimumSizeHint().height() &&
                    room >= window->minimumHeight()) {
                    window->resize(window->width(), room);
                    outer.setHeight(room + frame.top() + frame.bottom());
                }
            } else
                outer.moveCenter(anchor->frameGeometry().center());
        }
    }
    outer = PulledInside(outer, area);
    // Placed by its inner geometry: a window not yet shown has no frame, and the window
    // manager puts the frame around the inner area where it is told.
    window->setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), window->size()));
}
