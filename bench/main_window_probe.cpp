// Runs the real program in the current directory, with its real voice player.
// "start": ends once the main window's first paint, with the greeting of the start sequence,
// is on the screen, so the process time is the program's start-up. "exit": lets the greeting
// play, then clicks "おしまい" and prints the time the farewell voice ended; the time from there
// to the end of the process is the program's exit.
#include <QCoreApplication>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/run_program.h"
#include "bench/first_paint.h"
#include "platform/qt/helper_voice_player.h"
#include "windows/main_window.h"

int main(int argc, char** argv)
{
    const bool measureExit = argc > 1 && std::strcmp(argv[1], "exit") == 0;
    std::unique_ptr<EndAfterFirstPaint> end;
    ProgramHooks hooks;
    hooks.prepared = [measureExit, &end](HelperVoicePlayer& voice, MainWindow& window) {
        if (!measureExit) {
            end = std::make_unique<EndAfterFirstPaint>(window);
            return;
        }
        // Prints, after every voice, the time it ended (the last line printed counts).
        voice.OnEnded([] {
            std::printf("%lld\n",
                        static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
            std::fflush(stdout);
        });
    };
    if (measureExit)
        hooks.started = [](MainWindow& window) { window.findChild<QPushButton*>("Command2")->click(); };
    // The program sees no options: it works in the current directory.
    int programArgc = 1;
    return RunProgram(programArgc, argv, hooks);
}
