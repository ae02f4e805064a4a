#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/paper_settings.h"
#include "platform/page_drawing.h"

// One character of a vertical column (or a word turned on its side) as it is drawn.
struct VerticalChar {
    std::string text;  // UTF-8; empty for a blank
    PageText::Turn turn = PageText::Turn::None;
    // Its length down the column in cells: a half-width blank takes half a cell, a word on its
    // side half a cell a letter.
    double cells = 1;
    // Moved within its cell, in ems: small kana stand in the upper right, as vertical type
    // sets them; a dash moves up or down to stand midway between its neighbours' ink.
    double shiftRight = 0, shiftUp = 0;
};

// A text as it stands in a vertical column: numbers as the style says (digit by digit as kanji
// 一二, positional kanji 十二, or two digits across one cell), Latin letters upright and
// full-width up to two in a row and longer words turned on their side, signs and half-width
// kana in their full-width forms (a half-width voicing mark joins its kana), the long-vowel
// mark, dashes and brackets turned (a dash midway between its neighbours), "、" and "。" in
// the upper right of their cells, small kana and ヶ moved up and right.
std::vector<VerticalChar> VerticalForms(std::string_view text,
                                        VerticalNumbers numbers = VerticalNumbers::Digits);

// The characters laid out down one column centred on x, from top, in cells of size mm; the
// cells shrink so that the column ends at bottom at the latest.
void PlaceColumn(std::vector<PageText>& out, const std::vector<VerticalChar>& chars, const std::string& font,
                 double x, double top, double bottom, double size);
// The same with the column's last cell ending at bottom.
void PlaceColumnFromBottom(std::vector<PageText>& out, const std::vector<VerticalChar>& chars,
                           const std::string& font, double x, double top, double bottom, double size);
// One character at the cell whose top is y in a column centred on x, cells of size mm.
PageText PlaceChar(const VerticalChar& c, const std::string& font, double x, double y, double size);
// Cells a column of these characters takes.
double ColumnCells(const std::vector<VerticalChar>& chars);
