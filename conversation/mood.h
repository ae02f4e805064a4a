#pragma once

#include "core/context.h"

// Shows the face for the mood points and the time of day in Picture1 and the points in
// Label3. Outside 0 to 999 the face chosen last stays.
void ShowMoodFace(Context& context);

// The greeting by time of day at the end of StartUp; it sets the mood points.
void Greet(Context& context);
