#pragma once

#include <string>

#include "core/context.h"

// The character's answer to one line typed into the talk window, decided in a fixed order:
// empty line, time, date, denial, praise, scolding, learned pairs, then learning, sleepiness
// or sulking by mood and time of day.
void Converse(Context& context, const std::string& typedLine);
