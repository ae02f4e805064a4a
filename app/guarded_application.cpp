#include "app/guarded_application.h"

#include <malloc.h>
#include <pthread.h>

#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <new>

void ReserveLittleForThreads()
{
    // Two arenas serve every thread; a thread of its own would reserve 64 MB of address space.
    mallopt(M_ARENA_MAX, 2);
    // No thread of the program, Qt's painting helpers included, needs more than this.
    constexpr size_t kThreadStack = 2 << 20;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    if (pthread_attr_setstacksize(&attributes, kThreadStack) == 0) pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
}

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
    // What the failed work held goes back to the system, for the save and the message.
    malloc_trim(0);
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
