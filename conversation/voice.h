#pragma once

#include <string>

#include "core/context.h"
#include "core/word_tables.h"

// Plays one voice file to its end, showing its name in Text2 meanwhile. An empty name or
// a file that does not exist is silence.
void PlayVoice(Context& context, const std::string& file);

// Says a one-entry table: its text into the speech box, then its voice (no ending).
void SayEntry(Context& context, const WordEntry& entry);
