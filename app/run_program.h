#pragma once

#include <functional>

class MainWindow;
class HelperVoicePlayer;

// What a caller may add to the program's start. The benchmark probes time the real start and
// exit through these; the program itself passes none.
struct ProgramHooks {
    // With the voice player and the main window, before the window is shown.
    std::function<void(HelperVoicePlayer&, MainWindow&)> prepared;
    // Once the start sequence has run.
    std::function<void(MainWindow&)> started;
};

// The whole program: options, working folder, lock, main window and event loop. Returns the
// exit status.
int RunProgram(int argc, char** argv, const ProgramHooks& hooks = {});
