#pragma once

#include <string>

#include "core/context.h"
#include "core/file_result.h"

// The start sequence when the main window opens: remembers the start directory, reads
// the configuration name from "TOMOKA.POS", sets the mood to 10 and the alternative-name
// option off, runs StartUp, shows the face and the character's name.
void StartSequence(Context& context);

// The exit sequence before the program ends: back to the start directory, the farewell, and
// while it plays "TOMOKA.USR" and "TOMOKA.POS" rewritten. Returns what failed, so the user can
// be told; both files are attempted either way.
FileResult ExitSequence(Context& context);
// What the exit sequence saves, without the farewell: back to the start directory,
// "TOMOKA.USR" and "TOMOKA.POS" rewritten.
FileResult SaveSession(AppState& state);

// A configuration picked in the chooser: empties the learned keys, loads it with StartUp,
// shows the face and the name.
void SwitchConfiguration(Context& context, const std::string& fileName);

// Reads the first value of "TOMOKA.POS"; "TOMOKA.CFG" when the file is missing.
std::string ReadConfigurationName();
