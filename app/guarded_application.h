#pragma once

#include <QApplication>
#include <functional>
#include <string>

// The program's QApplication. An exception that leaves an event handler (memory that ran
// out while a huge file was read) would end the program at once; here it is reported and the
// program goes on. The handler that failed stops where it was: it saved nothing, so the
// files on disk stay as they were.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    // How the user is told; the text always goes to stderr too.
    void SetReporter(std::function<void(const std::string&)> report) { report_ = std::move(report); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void Report(const std::string& text);

    std::function<void(const std::string&)> report_;
    bool reporting_ = false;  // a report is on screen; a failure meanwhile goes to stderr only
};
