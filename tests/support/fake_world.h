#pragma once

#include "core/context.h"
#include "tests/support/fakes.h"

// A whole program world of fakes around one AppState (no GoogleTest, so the fuzz targets
// use it too).
struct TestWorld {
    AppState state;
    FakeStage stage;
    FakeClock clock;
    FakeRandom random;
    FakeVoicePlayer voice;
    ScriptedDialogs dialogs;
    FakeClipboard clipboard;
    FakeHelpViewer help;
    RecordingPrinter printer;
    Platform platform{clock, random, voice, dialogs, clipboard, help, printer};
    Context context{state, stage, platform};
};
