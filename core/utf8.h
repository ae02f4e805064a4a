#pragma once

#include <string>
#include <string_view>

// Minimal UTF-8 stepping for the texts the program holds (always valid UTF-8, since they
// come from the CP932 decoder or from Qt). A malformed byte reads as U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& index);
void AppendUtf8(std::string& out, char32_t codePoint);

// Length of the well-formed UTF-8 sequence at text[i] (no overlong forms, no surrogates,
// nothing above U+10FFFF; an ASCII byte is 1), or 0 when the bytes there are not UTF-8.
size_t Utf8SequenceLength(std::string_view text, size_t i);

// The first position from `from` on whose byte is not ASCII (text.size() when there is none).
// Looks at eight bytes at a time: most of what files hold is ASCII.
size_t SkipAscii(std::string_view text, size_t from);
