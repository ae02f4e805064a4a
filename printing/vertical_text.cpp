#include "printing/vertical_text.h"

#include <algorithm>
#include <string_view>

#include "core/utf8.h"

namespace {

using Turn = PageText::Turn;

// U+FF66 to U+FF9D, the half-width katakana, in their full-width forms.
constexpr std::u32string_view kFullWidthKana =
    U"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリ"
    U"ルレロワン";
constexpr std::u32string_view kKanjiDigits = U"〇一二三四五六七八九";
constexpr std::u32string_view kPlaces = U"十百千";
// Drawn turned a quarter to the right, as vertical type sets them.
constexpr std::u32string_view kTurned = U"ー－～〜…‥―─（）「」『』【】〔〕［］｛｝〈〉《》＝＜＞：；";
// Set in the upper right quarter of their cells.
constexpr std::u32string_view kUpperRight = U"、。，．";
// The small kana that vertical type moves to the upper right of their cells (the kana of the
// Tu class of Unicode's vertical text layout, ヶ among them).
constexpr std::u32string_view kSmallKana =
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ";
// How far vertical fonts move them: about a tenth of an em up and a twelfth to the right.
constexpr double kSmallKanaRight = 0.08, kSmallKanaUp = 0.1;
// A Latin word longer than this is turned on its side; shorter ones stand upright.
constexpr size_t kUprightLetters = 2;
// Positional kanji are used for numbers up to four digits; longer ones go digit by digit.
constexpr size_t kPositionalDigits = 4;

bool Voiceable(char32_t kana)
{
    return (kana >= U'カ' && kana <= U'ト') || (kana >= U'ハ' && kana <= U'ホ') || kana == U'ウ';
}

bool IsDigit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９');
}

int DigitValue(char32_t c)
{
    return c >= U'０' ? static_cast<int>(c - U'０') : static_cast<int>(c - U'0');
}

bool IsLatinLetter(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool Has(std::u32string_view set, char32_t c)
{
    return set.find(c) != std::u32string_view::npos;
}

// One character in the form a column shows it: signs and half-width kana full-width, the
// dashes as "－". Digits and Latin letters stay as they are, for their runs to be looked at.
char32_t ColumnForm(char32_t c)
{
    if (c == U'-' || c == U'‐' || c == U'−' || c == U'‑') return U'－';
    if (c > U' ' && c < 0x7F && !IsDigit(c) && !IsLatinLetter(c)) return c + 0xFEE0;
    if (c >= 0xFF66 && c <= 0xFF9D) return kFullWidthKana[c - 0xFF66];
    switch (c) {
        case 0xFF61:
            return U'。';
        case 0xFF62:
            return U'「';
        case 0xFF63:
            return U'」';
        case 0xFF64:
            return U'、';
        case 0xFF65:
            return U'・';
        default:
            return c;
    }
}

// The text's characters in their column forms, a half-width voicing mark joined to its kana.
std::u32string ColumnCodes(std::string_view text)
{
    std::u32string codes;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        const bool halfWidthMark = c == 0xFF9E || c == 0xFF9F;
        if (halfWidthMark && !codes.empty() && Voiceable(codes.back())) {
            char32_t& kana = codes.back();
            if (c == 0xFF9E)
                kana = kana == U'ウ' ? U'ヴ' : kana + 1;
            else if (kana >= U'ハ' && kana <= U'ホ')
                kana += 2;
            continue;
        }
        codes.push_back(halfWidthMark ? (c == 0xFF9E ? U'゛' : U'゜') : ColumnForm(c));
    }
    return codes;
}

VerticalChar Upright(char32_t c)
{
    VerticalChar vertical;
    AppendUtf8(vertical.text, c);
    return vertical;
}

VerticalChar OneChar(char32_t c)
{
    VerticalChar vertical;
    if (c == U' ' || c == U'\t') {
        vertical.cells = 0.5;
        return vertical;
    }
    if (c == U'　') return vertical;
    vertical = Upright(IsLatinLetter(c) ? c + 0xFEE0 : c);
    if (Has(kTurned, c)) vertical.turn = Turn::QuarterRight;
    if (Has(kUpperRight, c)) vertical.turn = Turn::UpperRight;
    if (Has(kSmallKana, c)) {
        vertical.shiftRight = kSmallKanaRight;
        vertical.shiftUp = kSmallKanaUp;
    }
    return vertical;
}

// 12 as 十二, 105 as 百五, 2000 as 二千; a 1 before a place is not written.
std::u32string PositionalKanji(const std::vector<int>& digits)
{
    std::u32string kanji;
    const size_t count = digits.size();
    for (size_t i = 0; i < count; ++i) {
        const size_t place = count - 1 - i;
        const int digit = digits[i];
        if (digit == 0) continue;
        if (digit != 1 || place == 0) kanji += kKanjiDigits[static_cast<size_t>(digit)];
        if (place > 0) kanji += kPlaces[place - 1];
    }
    return kanji.empty() ? std::u32string(1, kKanjiDigits[0]) : kanji;
}

void AppendNumber(std::vector<VerticalChar>& chars, const std::vector<int>& digits, VerticalNumbers style)
{
    if (style == VerticalNumbers::Across && digits.size() == 2) {
        VerticalChar across;
        across.text = {static_cast<char>('0' + digits[0]), static_cast<char>('0' + digits[1])};
        chars.push_back(across);
        return;
    }
    if (style == VerticalNumbers::Across) {
        for (const int digit : digits) chars.push_back(Upright(U'０' + static_cast<char32_t>(digit)));
        return;
    }
    const bool positional = style == VerticalNumbers::Positional && digits.size() <= kPositionalDigits &&
                            (digits.size() == 1 || digits[0] != 0);
    if (positional) {
        for (const char32_t c : PositionalKanji(digits)) chars.push_back(Upright(c));
        return;
    }
    for (const int digit : digits) chars.push_back(Upright(kKanjiDigits[static_cast<size_t>(digit)]));
}

// A Latin word on its side: its letters run down the column, half a cell each.
VerticalChar Sideways(std::u32string_view word)
{
    VerticalChar vertical;
    for (const char32_t c : word) AppendUtf8(vertical.text, c);
    vertical.turn = Turn::QuarterRight;
    vertical.cells = 0.5 * static_cast<double>(word.size());
    return vertical;
}

// Where the ink of an upright character begins and ends down its cell, in ems: most fill
// about 0.1 to 0.9; the numerals 一, 二 and 三 leave much of their cells blank (as measured in
// the IPA fonts; other Japanese fonts draw them alike).
struct Ink {
    double top, bottom;
};
Ink InkOf(const VerticalChar& c)
{
    if (c.text == "一") return {0.42, 0.51};
    if (c.text == "二") return {0.19, 0.81};
    if (c.text == "三") return {0.15, 0.86};
    return {0.1, 0.9};
}

bool StandsUpright(const VerticalChar& c)
{
    return !c.text.empty() && c.turn == Turn::None && c.cells == 1;
}

// A dash between two upright characters moves to stand midway between their ink, so that the
// gaps above and below it are even ("一－二" as well as "二－二").
void CentreDashes(std::vector<VerticalChar>& chars)
{
    for (size_t i = 1; i + 1 < chars.size(); ++i) {
        VerticalChar& dash = chars[i];
        if (dash.text != "－" || !StandsUpright(chars[i - 1]) || !StandsUpright(chars[i + 1])) continue;
        const double blankAbove = 1 - InkOf(chars[i - 1]).bottom, blankBelow = InkOf(chars[i + 1]).top;
        dash.shiftUp = (blankAbove - blankBelow) / 2;
    }
}

template <typename Test>
size_t RunLength(std::u32string_view codes, size_t from, Test test)
{
    size_t end = from;
    while (end < codes.size() && test(codes[end])) ++end;
    return end - from;
}

}  // namespace

std::vector<VerticalChar> VerticalForms(std::string_view text, VerticalNumbers numbers)
{
    const std::u32string codes = ColumnCodes(text);
    const std::u32string_view view = codes;
    std::vector<VerticalChar> chars;
    for (size_t i = 0; i < view.size();) {
        if (const size_t count = RunLength(view, i, IsDigit)) {
            std::vector<int> digits;
            for (size_t k = i; k < i + count; ++k) digits.push_back(DigitValue(view[k]));
            AppendNumber(chars, digits, numbers);
            i += count;
            continue;
        }
        if (const size_t count = RunLength(view, i, IsLatinLetter); count > kUprightLetters) {
            chars.push_back(Sideways(view.substr(i, count)));
            i += count;
            continue;
        }
        chars.push_back(OneChar(view[i++]));
    }
    CentreDashes(chars);
    return chars;
}

double ColumnCells(const std::vector<VerticalChar>& chars)
{
    double cells = 0;
    for (const VerticalChar& c : chars) cells += c.cells;
    return cells;
}

PageText PlaceChar(const VerticalChar& c, const std::string& font, double x, double y, double size)
{
    PageText text;
    text.text = c.text;
    text.font = font;
    text.size = size;
    text.align = PageText::Align::Centre;
    text.turn = c.turn;
    const double length = c.cells * size;
    if (c.turn == PageText::Turn::QuarterRight) {
        // Turned about its box's centre, the box comes to stand in the cells it takes.
        text.width = length;
        text.x = x - length / 2;
        text.y = y + (length - size) / 2 - c.shiftUp * size;
        return text;
    }
    text.width = size;
    text.x = x - size / 2 + c.shiftRight * size;
    text.y = y - c.shiftUp * size;
    return text;
}

void PlaceColumn(std::vector<PageText>& out, const std::vector<VerticalChar>& chars, const std::string& font,
                 double x, double top, double bottom, double size)
{
    const double cells = ColumnCells(chars);
    if (cells <= 0) return;
    size = std::min(size, std::max(bottom - top, 0.0) / cells);
    double y = top;
    for (const VerticalChar& c : chars) {
        if (!c.text.empty()) out.push_back(PlaceChar(c, font, x, y, size));
        y += c.cells * size;
    }
}

void PlaceColumnFromBottom(std::vector<PageText>& out, const std::vector<VerticalChar>& chars,
                           const std::string& font, double x, double top, double bottom, double size)
{
    const double cells = ColumnCells(chars);
    if (cells <= 0) return;
    size = std::min(size, std::max(bottom - top, 0.0) / cells);
    PlaceColumn(out, chars, font, x, bottom - cells * size, bottom, size);
}
