#pragma once

#include "core/app_state.h"
#include "core/stage.h"
#include "platform/platform.h"

// What every operation of the program works with: the program-wide state, the main
// window's slots and the outside world.
struct Context {
    AppState& state;
    Stage& stage;
    Platform& platform;

    // The speech box shows a text followed by the character's sentence ending.
    void SayWithEnding(const std::string& text) { stage.SetSpeech(text + state.words.ending); }
};
