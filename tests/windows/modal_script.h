#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

// Acts on modal windows as they open: each time a new modal window of type Window is on
// top, the next step is run on it (a step usually clicks a button that closes it). Windows
// that open after the last step are left to other scripts.
template <typename Window>
class ModalScript {
public:
    using Step = std::function<void(Window&)>;

    explicit ModalScript(std::deque<Step> steps) : steps_(std::move(steps))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    bool Done() const { return steps_.empty(); }

private:
    void Poll()
    {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (steps_.empty() || !window || window == last_) return;
        last_ = window;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(*window);
    }

    std::deque<Step> steps_;
    QTimer timer_;
    QPointer<Window> last_;
};
