// The reference for the start-up and exit benchmarks: a Qt program that shows one window
// with a Japanese label. "start": ends once the window's first paint is on the screen.
// "exit": prints the time it asks to quit, then ends the usual way.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/first_paint.h"

int main(int argc, char** argv)
{
    const bool measureExit = argc > 1 && std::strcmp(argv[1], "exit") == 0;
    QApplication app(argc, argv);
    QLabel window(QString::fromUtf8("おはようございます。今日も一日がんばりましょう。"));
    std::unique_ptr<EndAfterFirstPaint> end;
    if (!measureExit) end = std::make_unique<EndAfterFirstPaint>(window);
    window.show();
    if (measureExit)
        QTimer::singleShot(0, &app, [&] {
            std::printf("%lld\n",
                        static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
            std::fflush(stdout);
            app.quit();
        });
    return app.exec();
}
