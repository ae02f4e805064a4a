// Runs the real program in the current directory, with its real voice player.
// "start": paints the window and ends the moment the greeting voice has started (or was
// found unplayable), so the process time is the program's start-up. "exit": lets the greeting
// play, then clicks "おしまい" and prints the time the farewell voice ended; the time from there
// to the end of the process is the program's exit.
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "app/run_program.h"
#include "platform/qt/helper_voice_player.h"
#include "windows/main_window.h"

int main(int argc, char** argv)
{
    const bool measureExit = argc > 1 && std::strcmp(argv[1], "exit") == 0;
    ProgramHooks hooks;
    hooks.prepared = [measureExit](HelperVoicePlayer& voice, MainWindow&) {
        if (!measureExit) {
            // Whatever is still to be painted is painted, as the reference paints its label,
            // before the end (the program painted the window before the voice).
            voice.OnStarted([] {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                ::_exit(0);
            });
            return;
        }
        // Prints, after every voice, the time it ended (the last line printed counts).
        voice.OnEnded([] {
            std::printf("%lld\n",
                        static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
            std::fflush(stdout);
        });
    };
    hooks.started = [measureExit](MainWindow& window) {
        if (!measureExit) ::_exit(0);
        window.findChild<QPushButton*>("Command2")->click();
    };
    // The program sees no options: it works in the current directory.
    int programArgc = 1;
    return RunProgram(programArgc, argv, hooks);
}
