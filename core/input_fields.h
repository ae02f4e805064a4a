#pragma once

#include <string>
#include <string_view>

// Reads the values of a settings file one after another, the way the files were written:
// values are separated by commas or line ends, blanks around a value are dropped, and a
// value in double quotes loses its quotes and may hold commas.
class InputFields {
public:
    // The reader only looks at the text, which must outlive it: a temporary string is refused.
    explicit InputFields(std::string_view utf8Text) : text_(utf8Text) {}
    explicit InputFields(const char* utf8Text) : text_(utf8Text) {}
    explicit InputFields(std::string&&) = delete;

    bool AtEnd() const;
    // The next value as text; false at the end of the input.
    bool NextText(std::string& value);
    // The next value read as a number (0 when it holds none); false at the end.
    bool NextNumber(long long& value);

private:
    std::string_view text_;
    size_t position_ = 0;
};
