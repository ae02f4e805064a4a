#pragma once

#include <array>
#include <string>
#include <string_view>

// Six text slots filled by SplitFields.
using Fields = std::array<std::string, 6>;

// Splits a line of the configuration, word, learned-pairs and sender files: the key before
// the first full-width colon "：" (if there is one) is field 0, then the rest is split at
// commas into the following fields; at most six fields, the rest of the line is dropped.
// Fields are not trimmed.
Fields SplitFields(std::string_view line);
