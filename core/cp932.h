#pragma once

#include <string>
#include <string_view>

// Conversion between the Shift-JIS files (Windows code page 932) and the UTF-8 texts the
// program holds in memory. The tables were generated from glibc's CP932 converter.

// Bytes that are not valid CP932 (a stray trail byte, a lead byte at the end) decode to
// U+FFFD and never stop the decoding.
std::string DecodeCp932(std::string_view bytes);

// Compares two CP932 texts in the order of their decoded UTF-8 texts (negative, 0 or
// positive), without decoding them: texts that sort alike as UTF-8 sort alike as bytes here.
int CompareCp932AsText(std::string_view a, std::string_view b);

// The character at bytes[i] as the decoder and CompareCp932AsText read it: its code point
// (always below U+FFFF) and its length in bytes. i must be inside bytes.
struct Cp932Char {
    char32_t codePoint;
    size_t length;
};
Cp932Char Cp932CharAt(std::string_view bytes, size_t i);

// Characters that CP932 cannot hold become "?".
std::string EncodeCp932(std::string_view utf8);
// The same, appended to out.
void AppendCp932(std::string_view utf8, std::string& out);

// True when every byte of the text belongs to a CP932 character (nothing would decode to
// U+FFFD).
bool IsValidCp932(std::string_view bytes);

// True when every character of the text has a CP932 code.
bool CanEncodeCp932(std::string_view utf8);

// What CanEncodeCp932 and ByteWidth say of a text, found in one reading of it.
struct Cp932Measure {
    int width = 0;
    bool encodable = true;
};
Cp932Measure MeasureCp932(std::string_view utf8);

// What a file's text read as UTF-8 gives in CP932, in one pass: whether it is well-formed
// UTF-8 (each character as Utf8SequenceLength accepts it) and, if so, whether every
// character has a CP932 code (as CanEncodeCp932 tells).
struct Utf8ForCp932 {
    bool wellFormed = true;
    bool encodable = true;
};
Utf8ForCp932 CheckUtf8ForCp932(std::string_view utf8);

// The CP932 byte width of one Unicode character: 1 for ASCII and half-width katakana,
// 2 for every other character (a character without a code counts as its "?" would, 1).
int Cp932Width(char32_t codePoint);
