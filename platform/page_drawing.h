#pragma once

#include <string>
#include <vector>

// A paper size in millimetres, portrait (width across, height down).
struct PaperSize {
    double width = 210;
    double height = 297;
    bool operator==(const PaperSize&) const = default;
};

// A text placed on a page drawn in millimetres from the paper's top left corner.
struct PageText {
    enum class Align { Left, Centre };
    // How a character of a vertical column stands in its square cell.
    enum class Turn { None, QuarterRight, UpperRight };

    std::string text;     // UTF-8
    std::string font;     // font family
    double x = 0, y = 0;  // top left of the text's box
    double width = 0;     // the box's width: the text is kept inside it, narrowed when wider
    double size = 0;      // the font's em size
    Align align = Align::Left;
    Turn turn = Turn::None;  // QuarterRight: turned a quarter clockwise about the centre of the
                             // box (width across, size down), so a wide box (a word on its side)
                             // comes to run down the page; UpperRight: moved to the cell's upper
                             // right quarter
};

// A rectangle outline on a drawn page.
struct PageBox {
    enum class Ink { Black, Red, Grey };
    double x = 0, y = 0, width = 0, height = 0;
    double line = 0.2;  // line width
    Ink ink = Ink::Black;
    bool previewOnly =
        false;  // printed on the paper already (a postcard's code boxes): shown in a preview only
};

struct PageDrawing {
    std::vector<PageText> texts;
    std::vector<PageBox> boxes;
};
