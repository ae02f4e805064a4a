#pragma once

#include <string>
#include <string_view>

// Minimal UTF-8 stepping for the texts the program holds (always valid UTF-8, since they
// come from the CP932 decoder or from Qt). A malformed byte reads as U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& index);
void AppendUtf8(std::string& out, char32_t codePoint);
