// The reference for the start-up and exit benchmarks: a Qt program that shows one window
// with a Japanese label. "start": ends once the label is painted (its first paint is done by
// the pending events). "exit": prints the
// time it asks to quit, then ends the usual way.
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool measureExit = argc > 1 && std::strcmp(argv[1], "exit") == 0;
    QApplication app(argc, argv);
    QLabel window(QString::fromUtf8("おはようございます。今日も一日がんばりましょう。"));
    window.show();
    QTimer::singleShot(0, &app, [&] {
        if (!measureExit) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            ::_exit(0);
        }
        std::printf("%lld\n",
                    static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
