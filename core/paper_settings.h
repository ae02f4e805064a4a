#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "platform/page_drawing.h"

// How a single-sheet format lays the address out: the text lines of the format's margins, or
// a vertical address side (縦書き宛名面) drawn in millimetres.
enum class SheetLayout { Text, Vertical };

// How the sender's postal code is printed: in boxes of its own, as plain digits after "〒",
// or not at all; Automatic chooses by the paper (plain digits on a postcard, else boxes).
enum class SenderCode { Automatic, Boxes, Digits, None };
// Where the sender goes: on the address side, or on a second page for the back of the sheet;
// Automatic chooses by the paper (the back of an envelope, else the front).
enum class SenderSide { Automatic, Front, Back };
// How numbers stand in vertical writing: digit by digit as kanji (一二), as positional kanji
// (十二), or two-digit numbers set across in one cell (縦中横).
enum class VerticalNumbers { Digits, Positional, Across };

struct FormatPaper {
    PaperSize paper;  // A4 unless chosen
    SheetLayout layout = SheetLayout::Text;
    std::string font = "IPAMincho";   // of the vertical side
    double adjustX = 0, adjustY = 0;  // the whole vertical side moved right and down, in mm
    SenderCode senderCode = SenderCode::Automatic;
    SenderSide senderSide = SenderSide::Automatic;
    VerticalNumbers numbers = VerticalNumbers::Digits;
    bool operator==(const FormatPaper&) const = default;
};

// A label sheet measured in millimetres: columns x rows of labels of one size.
struct MillimetreSheet {
    std::string name;  // of a saved sheet
    PaperSize paper;
    int columns = 3, rows = 8;
    double labelWidth = 70, labelHeight = 33.9;
    double left = 0, top = 12.9;        // the first label's top left corner
    double pitchX = 70, pitchY = 33.9;  // from one label's corner to the next
    double padding = 3;                 // blank inside each label's edge
    bool operator==(const MillimetreSheet&) const = default;
};

// The paper settings that the three settings files of the formats and the label layout do
// not hold. Kept in two files of their own, so that those three stay as they are.
struct PaperSettings {
    static constexpr int kFormats = 11;
    std::array<FormatPaper, kFormats> formats;
    bool labelsInMillimetres = false;  // else the label layout in character cells
    MillimetreSheet labelSheet;        // its paper is also the paper of cell-layout labels
    std::vector<MillimetreSheet> savedSheets;
};

// Lines of the two files (UTF-8, key "：" values) and their readers; a line that does not
// read as a whole keeps the values it would have set.
std::vector<std::string> PaperFileLines(const PaperSettings& settings);
std::vector<std::string> LabelSheetFileLines(const PaperSettings& settings);
void ReadPaperLines(PaperSettings& settings, const std::vector<std::string>& lines);
void ReadLabelSheetLines(PaperSettings& settings, const std::vector<std::string>& lines);

// A millimetre number as the files write it: the shortest decimal that reads back the same.
std::string MillimetreText(double value);
