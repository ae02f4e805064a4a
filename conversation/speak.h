#pragma once

#include <string>

#include "core/context.h"

// The scale of the random voice draw of Speak: a learned reply without a voice plays the
// voice of a "正解時" row from 1 to kVoiceDrawScale - 1. The conversation's sleepy test
// uses the same scale.
inline constexpr int kVoiceDrawScale = 8;

// Says a text with the sentence ending while the face opens its mouth and blinks (or shows
// flowers above 80 points), plays the voice or a random right-answer voice, then shows the
// resting face.
void Speak(Context& context, const std::string& text, const std::string& voice);
