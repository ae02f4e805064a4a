#include "printing/name_rules.h"

#include "core/text.h"

int FitLength(std::string_view text, int width)
{
    if (width <= 0) return 0;
    // Blanks among the first nine characters never end a line.
    constexpr int kFirstBreak = 10;
    int blank = FindChars(text, " ", kFirstBreak);
    const int wideBlank = FindChars(text, "　", kFirstBreak);
    if (wideBlank > 0 && (blank == 0 || blank > wideBlank)) blank = wideBlank;
    int length = blank - 1;
    if (length < 0 || length > width) length = width;
    if (ByteWidth(LeftChars(text, length)) <= width) return length;
    return CharCount(CutToWidth(text, width));
}

std::string AlternativeName(std::string_view name, int alternativeNameOption)
{
    const int open = FindChars(name, "(");
    if (open == 0) return TrimRightBlanks(name);
    if (alternativeNameOption != 1) return TrimRightBlanks(LeftChars(name, open - 1));
    std::string inside = MidChars(name, open + 1);
    const int close = FindChars(inside, ")");
    if (close > 0) inside = LeftChars(inside, close - 1);
    return TrimRightBlanks(inside);
}

std::string Honorific(std::string_view id)
{
    if (id == "0") return "";
    if (id == "9") return " 御中";
    if (id == "S") return " 先生";
    return " 様";
}
