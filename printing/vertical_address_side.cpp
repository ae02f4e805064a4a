#include "printing/vertical_address_side.h"

#include <algorithm>

#include "core/text.h"
#include "core/utf8.h"
#include "printing/name_rules.h"
#include "printing/paper_sizes.h"
#include "printing/vertical_text.h"

namespace {

// The Japanese postal standard for the code boxes of postcards and envelopes (as published,
// for example, at http://webdesign-tokyo.net/ "ハガキの郵便番号枠を自分で描く際の注意点" and
// http://www.gem.hi-ho.ne.jp/sayopee/post/waku.html): each box 5.7 mm wide and 8.0 mm high;
// 1.3 mm between the first three, 1.9 mm between the third and the fourth, 1.1 mm between the
// last four (47.7 mm in all); the top 12.0 mm below the upper edge and the last box 8.0 mm in
// from the right edge.
constexpr double kBoxWidth = 5.7, kBoxHeight = 8.0, kBoxTop = 12.0, kBoxRight = 8.0;
constexpr double kGaps[6] = {1.3, 1.3, 1.9, 1.1, 1.1, 1.1};
// The hyphen between the third and fourth box, 4.0 mm below their top.
constexpr double kHyphenDrop = 4.0;

// The sender's boxes have no postal standard. These follow the addressee's pattern at a
// smaller size (4.0 x 6.0 mm) at the lower left, where postcards commonly carry them.
constexpr double kSenderBoxWidth = 4.0, kSenderBoxHeight = 6.0, kSenderLeft = 6.0, kSenderAboveBottom = 20.0;
constexpr double kSenderGaps[6] = {0.8, 0.8, 1.4, 0.8, 0.8, 0.8};

// The rest of the side is laid out on the 100 x 148 mm of a postcard and scaled to the paper.
constexpr double kCardWidth = 100, kCardHeight = 148;
constexpr double kAddressSize = 5.2, kAddressRight = 13, kAddressTop = 28, kAddressBottom = 124;
constexpr double kNameSize = 9.0, kNameTop = 30, kNameBottom = 136;
constexpr double kSenderSize = 3.6, kSenderNameSize = 4.4, kSenderTop = 62, kSenderBottom = 124;
constexpr double kSenderLine1 = 39, kSenderLine2 = 34, kSenderName = 27;
constexpr int kAddressColumns = 3;
constexpr int kColumnWidth = 35;  // the address is split as the text layout splits its lines
constexpr double kDigitSize = 5.6, kSenderDigitSize = 4.0;
// A joint name's columns stand this many of their cells apart, at least this far (mm of a
// card) from the columns beside them; the blank before an honorific is half a cell.
constexpr double kJointColumnPitch = 1.3, kJointNamesGap = 1.5, kHonorificGap = 0.5;
// On the back, the sender's block stands left of the centre line, this far from it (mm of a
// card).
constexpr double kBackGap = 4;

PostalBoxes Boxes(double left, double top, double width, double height, const double (&gaps)[6])
{
    PostalBoxes boxes{};
    boxes.top = top;
    boxes.width = width;
    boxes.height = height;
    boxes.left[0] = left;
    for (int i = 1; i < 7; ++i) boxes.left[i] = boxes.left[i - 1] + width + gaps[i - 1];
    return boxes;
}

void PlaceDigits(PageDrawing& page, const std::string& digits, const PostalBoxes& boxes, double size,
                 const std::string& font, double dx, double dy)
{
    size_t i = 0;
    for (const char digit : digits) {
        PageText text;
        text.text = std::string(1, digit);
        text.font = font;
        text.x = boxes.left[i++] + dx;
        text.y = boxes.top + (boxes.height - size) / 2 + dy;
        text.width = boxes.width;
        text.size = size;
        text.align = PageText::Align::Centre;
        page.texts.push_back(text);
    }
}

void AddBoxes(PageDrawing& page, const PostalBoxes& boxes, double line, bool previewOnly, double dx,
              double dy)
{
    for (const double left : boxes.left)
        page.boxes.push_back(
            {left + dx, boxes.top + dy, boxes.width, boxes.height, line, PageBox::Ink::Red, previewOnly});
    const double hyphenLeft = boxes.left[2] + boxes.width, hyphenWidth = boxes.left[3] - hyphenLeft;
    page.boxes.push_back({hyphenLeft + dx, boxes.top + kHyphenDrop * boxes.height / kBoxHeight + dy,
                          hyphenWidth, 0, line, PageBox::Ink::Red, previewOnly});
}

// The address in at most three columns, split at blanks as the text layout does; what the
// third column cannot take at the split width stays in it, set smaller.
std::vector<std::string> AddressColumns(const std::string& address)
{
    std::vector<std::string> columns;
    std::string rest = TrimBlanks(address);
    while (!rest.empty() && static_cast<int>(columns.size()) < kAddressColumns - 1) {
        const int length = FitLength(rest, kColumnWidth);
        if (length <= 0) break;
        columns.push_back(LeftChars(rest, length));
        rest = CharCount(rest) > length ? TrimLeftBlanks(MidChars(rest, length + 1)) : std::string();
    }
    if (!rest.empty()) columns.push_back(rest);
    return columns;
}

// The sizes of the side scaled to the paper, and the fine adjustment.
struct SideScale {
    double sx, sy, scale, dx, dy;
    explicit SideScale(const FormatPaper& format)
        : sx(format.paper.width / kCardWidth),
          sy(format.paper.height / kCardHeight),
          scale(std::min(sx, sy)),
          dx(format.adjustX),
          dy(format.adjustY)
    {
    }
    double Down(double y) const { return y * sy + dy; }
    double Across(double x) const { return x * sx + dx; }
};

// The addressee's name with its honorific in one column, centred on the side and larger.
void PlaceName(PageDrawing& page, const std::string& name, const std::string& honorific,
               const FormatPaper& format, const SideScale& side)
{
    const double top = side.Down(kNameTop), bottom = side.Down(kNameBottom);
    const std::vector<VerticalChar> chars = VerticalForms(TrimBlanks(name + honorific), format.numbers);
    const double size = std::min(kNameSize * side.scale, (bottom - top) / std::max(ColumnCells(chars), 1.0));
    const double length = ColumnCells(chars) * size;
    PlaceColumn(page.texts, chars, format.font, format.paper.width / 2 + side.dx,
                top + (bottom - top - length) / 2, bottom, size);
}

// A joint name: the family name once at the head of the first column, each given name in a
// column of its own beginning where the first does, spread evenly to the length of the
// longest, and every honorific on one line across the columns. The columns stand side by side
// from the right, centred on the side as far as they stay between left and right (the
// sender's and the address's columns), and smaller when they would not fit there.
void PlaceJointName(PageDrawing& page, const JointName& joint, const std::string& honorific,
                    const FormatPaper& format, const SideScale& side, double left, double right)
{
    const auto forms = [&](const std::string& text) { return VerticalForms(text, format.numbers); };
    const std::vector<VerticalChar> family = forms(joint.family + joint.blank);
    const std::vector<VerticalChar> suffix = forms(TrimBlanks(honorific));
    std::vector<std::vector<VerticalChar>> givens;
    double longest = 0;
    for (const std::string& given : joint.givens) {
        givens.push_back(forms(given));
        longest = std::max(longest, ColumnCells(givens.back()));
    }
    const double suffixCells = suffix.empty() ? 0 : kHonorificGap + ColumnCells(suffix);
    const double cells = ColumnCells(family) + longest + suffixCells;
    const double count = static_cast<double>(givens.size());
    const double top = side.Down(kNameTop), bottom = side.Down(kNameBottom);
    // The columns' width in cells: a cell for each and the pitches between them.
    const double across = (count - 1) * kJointColumnPitch + 1;
    const double size =
        std::min({kNameSize * side.scale, (bottom - top) / cells, std::max(right - left, 0.0) / across});
    const double half = across * size / 2;
    const double centre = std::max(std::min(format.paper.width / 2 + side.dx, right - half), left + half);
    const double head = top + (bottom - top - cells * size) / 2;
    const double givenTop = head + ColumnCells(family) * size;
    const double suffixTop = givenTop + (longest + kHonorificGap) * size;
    const double pitch = kJointColumnPitch * size;
    for (size_t k = 0; k < givens.size(); ++k) {
        const double x = centre + ((count - 1) / 2 - static_cast<double>(k)) * pitch;
        if (k == 0) PlaceColumn(page.texts, family, format.font, x, head, givenTop, size);
        const std::vector<VerticalChar>& given = givens[k];
        const double spare = longest - ColumnCells(given);
        const double step = given.size() > 1 ? spare / static_cast<double>(given.size() - 1) : 0;
        double y = givenTop + (given.size() > 1 ? 0 : spare / 2) * size;
        for (const VerticalChar& c : given) {
            if (!c.text.empty()) page.texts.push_back(PlaceChar(c, format.font, x, y, size));
            y += (c.cells + step) * size;
        }
        if (!suffix.empty()) PlaceColumn(page.texts, suffix, format.font, x, suffixTop, bottom, size);
    }
}

// The sender's postal code, its two address lines and its name, moved across by shift mm.
void PlaceSender(PageDrawing& page, const SenderAddress& sender, const FormatPaper& format,
                 const SideScale& side, double shift)
{
    const double top = side.Down(kSenderTop), bottom = side.Down(kSenderBottom);
    const std::pair<const std::string*, std::pair<double, double>> columns[] = {
        {&sender.line1, {kSenderLine1, kSenderSize}},
        {&sender.line2, {kSenderLine2, kSenderSize}},
        {&sender.name, {kSenderName, kSenderNameSize}}};
    for (const auto& [text, place] : columns)
        PlaceColumnFromBottom(page.texts, VerticalForms(TrimBlanks(*text), format.numbers), format.font,
                              side.Across(place.first) + shift, top, bottom, place.second * side.scale);

    const std::string digits = PostalDigits(sender.postalCode);
    const PostalBoxes own = SenderBoxes(format.paper);
    switch (SenderCodeOf(format)) {
        case SenderCode::Boxes:
            if (digits.empty()) return;
            AddBoxes(page, own, 0.3, false, side.dx + shift, side.dy);
            PlaceDigits(page, digits, own, kSenderDigitSize, format.font, side.dx + shift, side.dy);
            return;
        case SenderCode::Digits: {
            const std::string code = SenderCodeText(sender.postalCode);
            if (code.empty()) return;
            PageText text;
            text.text = code;
            text.font = format.font;
            text.size = kSenderSize * side.scale;
            text.x = own.left[0] + side.dx + shift;
            text.y = own.top + (own.height - text.size) / 2 + side.dy;
            text.width = own.left[6] + own.width - own.left[0];
            page.texts.push_back(text);
            return;
        }
        case SenderCode::Automatic:
        case SenderCode::None:
            return;
    }
}

}  // namespace

PostalBoxes AddresseeBoxes(double paperWidth)
{
    double total = 7 * kBoxWidth;
    for (const double gap : kGaps) total += gap;
    return Boxes(paperWidth - kBoxRight - total, kBoxTop, kBoxWidth, kBoxHeight, kGaps);
}

PostalBoxes SenderBoxes(const PaperSize& paper)
{
    const double scale = std::min(paper.width / kCardWidth, paper.height / kCardHeight);
    return Boxes(kSenderLeft * paper.width / kCardWidth, paper.height - kSenderAboveBottom * scale,
                 kSenderBoxWidth, kSenderBoxHeight, kSenderGaps);
}

std::string PostalDigits(const std::string& postalCode)
{
    std::string digits;
    for (size_t i = 0; i < postalCode.size() && digits.size() < 7;) {
        const char32_t c = NextCodePoint(postalCode, i);
        if (c >= U'0' && c <= U'9') digits += static_cast<char>(c);
        if (c >= U'０' && c <= U'９') digits += static_cast<char>('0' + (c - U'０'));
    }
    return digits;
}

std::string SenderCodeText(const std::string& postalCode)
{
    const std::string digits = PostalDigits(postalCode);
    std::string code =
        digits.size() == 7 ? digits.substr(0, 3) + "-" + digits.substr(3) : TrimBlanks(postalCode);
    if (code.empty() || code.starts_with("〒")) return code;
    return "〒" + code;
}

PageDrawing VerticalAddressSide(const AddressToPrint& address, const SenderAddress& sender,
                                const FormatPaper& format, int alternativeNameOption)
{
    PageDrawing page;
    const SideScale side(format);
    const PaperSize& paper = format.paper;

    // The card's own boxes are printed on it already; the preview shows where they are.
    const PostalBoxes boxes = AddresseeBoxes(paper.width);
    AddBoxes(page, boxes, 0.4, true, 0, 0);
    PlaceDigits(page, PostalDigits(TrimBlanks(address.postalCode)), boxes, kDigitSize, format.font, side.dx,
                side.dy);

    const double addressSize = kAddressSize * side.scale;
    const std::vector<std::string> columns = AddressColumns(address.address);
    for (size_t i = 0; i < columns.size(); ++i) {
        const double x =
            paper.width - kAddressRight * side.sx - static_cast<double>(i) * addressSize * 1.5 + side.dx;
        // Later columns begin lower, as a building's name under its street does.
        const double top = side.Down(kAddressTop) + (i == 0 ? 0 : 2 * addressSize);
        PlaceColumn(page.texts, VerticalForms(columns[i], format.numbers), format.font, x, top,
                    side.Down(kAddressBottom), addressSize);
    }

    const std::string name =
        TrimBlanks(AlternativeName(TrimRightBlanks(address.name), alternativeNameOption));
    const std::string honorific = Honorific(TrimRightBlanks(address.id));
    if (const auto joint = SplitJointName(name)) {
        const bool senderHere = SenderSideOf(format) == SenderSide::Front;
        const double left = (senderHere ? side.Across(kSenderLine1) + kSenderSize * side.scale / 2
                                        : side.Across(kSenderLeft)) +
                            kJointNamesGap * side.scale;
        const double lastColumn =
            paper.width - kAddressRight * side.sx + side.dx -
            static_cast<double>(std::max<size_t>(columns.size(), 1) - 1) * addressSize * 1.5;
        const double right = lastColumn - addressSize / 2 - kJointNamesGap * side.scale;
        PlaceJointName(page, *joint, honorific, format, side, left, right);
    } else
        PlaceName(page, name, honorific, format, side);

    if (SenderSideOf(format) == SenderSide::Front) PlaceSender(page, sender, format, side, 0);
    return page;
}

PageDrawing VerticalSenderBack(const SenderAddress& sender, const FormatPaper& format)
{
    PageDrawing page;
    const SideScale side(format);
    const double shift = format.paper.width / 2 - kBackGap * side.scale - kSenderLine1 * side.sx;
    PlaceSender(page, sender, format, side, shift);
    return page;
}
