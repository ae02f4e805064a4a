// Opens the real main window in the current directory, runs the start sequence once the
// window is shown, and ends: the process time of this is the program's start-up time.
#include <QApplication>
#include <QTimer>

#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_help_viewer.h"
#include "platform/qt/qt_text_printer.h"
#include "platform/qt/system_clock.h"
#include "platform/qt/system_random.h"
#include "tests/support/fakes.h"
#include "windows/main_window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AppState state;
    SystemClock clock;
    SystemRandom random;
    FakeVoicePlayer silent;
    QtDialogs dialogs;
    QtClipboard clipboard;
    QtHelpViewer help;
    QtTextPrinter printer;
    Platform platform{clock, random, silent, dialogs, clipboard, help, printer};
    MainWindow window(state, platform);
    window.show();
    QTimer::singleShot(0, &window, [&] {
        window.Start();
        app.quit();
    });
    return app.exec();
}
