#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT (logout, a closed terminal, Ctrl+C, `kill`) into a call
// from the Qt event loop, so that the program can end the way "おしまい" ends it. The
// handler only writes the signal's number into a pipe; the event loop reads it.
class QuitSignals : public QObject {
public:
    // Installs the handlers; onQuit runs in the event loop after a signal was caught.
    explicit QuitSignals(std::function<void()> onQuit, QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // What runs from now on when a signal is caught.
    void SetHandler(std::function<void()> onQuit) { onQuit_ = std::move(onQuit); }

private:
    void Drain();

    std::function<void()> onQuit_;
    QSocketNotifier* notifier_ = nullptr;
};
