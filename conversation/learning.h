#pragma once

#include <string>

#include "core/context.h"

// Learns from a line nothing answered: with no pending word the line is asked back and
// becomes the pending word; otherwise the pending word is stored with the line as its reply
// in the first free row (row 1000 when rows 1 to 999 are taken), and both texts are emptied.
void LearnPair(Context& context, std::string& pending, std::string& current);

// Takes back the pair the last LearnPair stored, and forgets the pending word.
void CancelLastPair(Context& context);
