#pragma once

#include <string>
#include <vector>

#include "core/app_state.h"

// A small set of word tables and faces for conversation tests; every voice is "<name>.wav".
void FillTalkWords(AppState& state);

// Creates the voice files of FillTalkWords (empty files) in the current directory, so that
// PlayVoice passes them to the player.
void CreateTalkVoices();

// Fills rows first to last with key "k<row>", reply "k<row>!" and no voice.
void FillLearnedRows(LearnedPairs& pairs, int first, int last);
