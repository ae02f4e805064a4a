#pragma once

#include <string>
#include <string_view>

// Character-wise text routines on UTF-8 texts. A character is one Unicode character, so a
// double-byte Shift-JIS character counts as one; positions are 1-based as the program's
// rules count them. Widths are CP932 byte counts (a double-byte character is 2).

int CharCount(std::string_view text);
// The first n characters (all of them when n exceeds the length; "" when n <= 0).
std::string LeftChars(std::string_view text, int n);
// n characters from position start (1-based); n < 0 means to the end.
std::string MidChars(std::string_view text, int start, int n = -1);
// The last n characters.
std::string RightChars(std::string_view text, int n);
// Position (1-based, in characters) of the first occurrence of needle at or after
// position start, or 0. An empty needle is found at start.
int FindChars(std::string_view text, std::string_view needle, int start = 1);
bool Contains(std::string_view text, std::string_view needle);

int ByteWidth(std::string_view text);
// The longest prefix of whole characters whose width is at most width bytes.
std::string CutToWidth(std::string_view text, int width);
// CutToWidth, then padded with blanks to exactly width bytes (the half of a double-byte
// character that does not fit becomes a blank).
std::string FitToWidth(std::string_view text, int width);

// Blanks are the single-byte space only, as the data files use them.
std::string TrimBlanks(std::string_view text);
std::string TrimLeftBlanks(std::string_view text);
std::string TrimRightBlanks(std::string_view text);

// The number at the start of a text: leading blanks skipped, an optional sign, digits;
// reading stops at the first other character; no number reads as 0. Saturates at the
// limits of long long.
long long ReadNumber(std::string_view text);

// Replaces every CR LF, CR and LF by the given text, so that a value stays on one line.
std::string ReplaceLineBreaks(std::string_view text, std::string_view replacement);
