#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <functional>
#include <type_traits>

// How the windows that a window opens for a while (the address book's conversion, list and
// settings windows) live: each is made with new as a child of its opener and shown modal by
// RunModal, which deletes it when it is closed. While it is open its opener cannot be closed
// (a close request, also a synthetic one, is refused), so the opener and what it holds never
// go away under the window or under a batch job it runs.

// Refuses every close request to a window for as long as it lasts.
class KeepOpen : public QObject {
public:
    explicit KeepOpen(QWidget* window);
    ~KeepOpen() override;
    KeepOpen(const KeepOpen&) = delete;
    KeepOpen& operator=(const KeepOpen&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
};

// Shows window modal over its opener (its parent) and waits until it is closed, then gives it
// to closed (to read what was chosen) and deletes it.
template <typename Window>
void RunModal(Window* window, const std::type_identity_t<std::function<void(Window&)>>& closed = {})
{
    QPointer<Window> guard = window;
    {
        const KeepOpen keep(window->parentWidget());
        window->exec();
    }
    if (!guard) return;
    if (closed) closed(*window);
    delete window;
}
