// Opens the real main window in the current directory, runs the start sequence once the
// window is shown, and ends: the process time of this is the program's start-up time.
#include <QApplication>
#include <QTimer>

#include "platform/qt/desktop_services.h"
#include "tests/support/fakes.h"
#include "windows/main_window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AppState state;
    DesktopServices services;
    FakeVoicePlayer silent;
    Platform platform = services.With(silent);
    MainWindow window(state, platform);
    window.show();
    QTimer::singleShot(0, &window, [&] {
        window.Start();
        app.quit();
    });
    return app.exec();
}
