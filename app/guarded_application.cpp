#include "app/guarded_application.h"

#include <cstdio>
#include <new>

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        Report("メモリが足りないので、途中でやめました。ファイルは元のままです。");
    } catch (const std::exception& error) {
        Report(std::string("思わぬエラーで、途中でやめました。ファイルは元のままです。\n") + error.what());
    }
    return false;
}

void GuardedApplication::Report(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    if (!report_ || reporting_) return;
    reporting_ = true;
    try {
        report_(text);
    } catch (...) {
        // Nothing more can be shown; the text is on stderr.
    }
    reporting_ = false;
}
