#pragma once

#include <string>
#include <string_view>

// Writes a UTF-8 text into a line buffer of CP932 bytes (one column per byte) from the
// 1-based byte position column on, at most width bytes and never past the buffer's end; the
// bytes the text does not reach stay. The buffer keeps its length and stays whole CP932: a
// double-byte character that does not fit, or whose other half is overwritten, becomes
// blanks. A position outside the buffer writes nothing.
void PlaceText(std::string& buffer, long long column, long long width, std::string_view text);
