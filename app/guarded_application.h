#pragma once

#include <QApplication>
#include <functional>
#include <string>

// Makes every thread started from now on reserve little address space: a small stack and no
// malloc arena of its own. Qt's painting waits for helper threads it starts; when memory is
// short (a limit on address space, a huge import) and a thread cannot be made, that wait never
// ends. Called first thing, before any thread is started.
void ReserveLittleForThreads();

// The program's QApplication. An exception that leaves an event handler (memory that ran
// out while a huge file was read) would end the program at once. Here it ends the program in
// order: Qt's own state may be broken by then (a paint that was begun and never ended makes the
// next one hang), so the program saves what is still safe to save, hides its windows, tells
// why it ends and ends with status 1. The handler that failed saved nothing, so the files it
// worked on stay as they were.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    // How the user is told; the text always goes to stderr too.
    void SetReporter(std::function<void(const std::string&)> report) { report_ = std::move(report); }
    // What is saved before the program ends after a failure.
    void SetSaveOnFailure(std::function<void()> save) { save_ = std::move(save); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    [[noreturn]] void EndAfterFailure(const std::string& text);

    std::function<void(const std::string&)> report_;
    std::function<void()> save_;
    bool ending_ = false;  // a failure is being reported; another one meanwhile only ends the program
};
