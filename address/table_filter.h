#pragma once

#include <array>
#include <string>
#include <string_view>

// What one card mark must hold for a record to be chosen.
struct MarkTest {
    enum class Kind { Any, Empty, NotEmpty, Is, IsNot };
    Kind kind = Kind::Any;
    std::string value;  // CP932, for Is and IsNot; compared with the mark without blanks

    bool Passes(std::string_view mark) const;
};

// The rows the address table shows: live records that hold the text (as the search finds
// it: anywhere in the stored bytes, double-byte characters whole) and whose card marks 1 to
// 3 pass their tests. An empty text and Any tests choose every live record.
struct TableFilter {
    std::string text;  // CP932
    std::array<MarkTest, 3> marks;
    bool impossible = false;  // the text holds a character CP932 cannot store

    // From the typed text (UTF-8) and the three tests (their values UTF-8).
    static TableFilter FromTexts(const std::string& text, std::array<MarkTest, 3> marks);
    bool Accepts(std::string_view record) const;
};
