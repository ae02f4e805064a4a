#include <QApplication>
#include <QTimer>

#include "core/app_state.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_help_viewer.h"
#include "platform/qt/qt_text_printer.h"
#include "platform/qt/sdl_voice_player.h"
#include "platform/qt/system_clock.h"
#include "platform/qt/system_random.h"
#include "windows/main_window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AppState state;
    SystemClock clock;
    SystemRandom random;
    SdlVoicePlayer voice;
    QtDialogs dialogs;
    QtClipboard clipboard;
    QtHelpViewer help;
    QtTextPrinter printer;
    Platform platform{clock, random, voice, dialogs, clipboard, help, printer};

    MainWindow window(state, platform);
    window.show();
    // The start sequence runs once the window is on screen, so the greeting is seen while
    // its voice plays.
    QTimer::singleShot(0, &window, [&window] { window.Start(); });
    return app.exec();
}
