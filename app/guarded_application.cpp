#include "app/guarded_application.h"

#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <new>

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        EndAfterFailure("メモリが足りないので、途中でやめました。ファイルは元のままです。");
    } catch (const std::exception& error) {
        EndAfterFailure(std::string("思わぬエラーで、途中でやめました。ファイルは元のままです。\n") +
                        error.what());
    }
}

void GuardedApplication::EndAfterFailure(const std::string& failure)
{
    const std::string text = failure + "\nこのままでは続けられないので、終了します。";
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (ending_) std::_Exit(1);
    ending_ = true;
    try {
        if (save_) save_();
        // The windows are not painted again; only the message is.
        for (QWidget* window : topLevelWidgets()) window->hide();
        if (report_) report_(text);
    } catch (...) {
        // Nothing more can be done; the text is on stderr.
    }
    std::fflush(stderr);
    std::_Exit(1);
}
