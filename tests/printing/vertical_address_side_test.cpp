// The vertical address side as a page model: every position is worked out by hand from the
// card's 100 x 148 mm, the postal standard's boxes and the side's layout (the address column
// 13 mm in from the right, the name centred between 30 and 136 mm at 9 mm, the sender's
// columns at 39, 34 and 27 mm above 124 mm).

#include "printing/vertical_address_side.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const SenderAddress kSender{"765-4321", "若葉市みどり町1-2-3", "みどり荘101号", "見本 太郎"};

FormatPaper Postcard()
{
    FormatPaper format;
    format.paper = {100, 148};
    format.layout = SheetLayout::Vertical;
    return format;
}

struct Rect {
    double left, top, right, bottom;
};

// Where a text's ink may lie: its box, or for a turned box the box turned about its centre.
Rect Extent(const PageText& text)
{
    if (text.turn != PageText::Turn::QuarterRight)
        return {text.x, text.y, text.x + text.width, text.y + text.size};
    const double cx = text.x + text.width / 2, cy = text.y + text.size / 2;
    return {cx - text.size / 2, cy - text.width / 2, cx + text.size / 2, cy + text.width / 2};
}

const PageText* Find(const PageDrawing& page, const std::string& text, int nth = 0)
{
    for (const PageText& t : page.texts)
        if (t.text == text && nth-- == 0) return &t;
    return nullptr;
}

TEST(VerticalAddressSide, TheCardsOwnBoxesAreShownOnlyInThePreview)
{
    FormatPaper format = Postcard();
    const PageDrawing page = VerticalAddressSide({"", "山田太郎", "100-0001", "東京都"}, kSender, format, 0);
    // 8 mm from the right edge, 12 mm from the top, 5.7 x 8 mm, gaps of 1.3, 1.3, 1.9, 1.1 mm...
    const double lefts[] = {44.3, 51.3, 58.3, 65.9, 72.7, 79.5, 86.3};
    ASSERT_EQ(page.boxes.size(), 8u)
        << "seven boxes and the hyphen; the sender's code is digits on a postcard";
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_NEAR(page.boxes[i].x, lefts[i], 1e-9);
        EXPECT_NEAR(page.boxes[i].y, 12, 1e-9);
        EXPECT_NEAR(page.boxes[i].width, 5.7, 1e-9);
        EXPECT_NEAR(page.boxes[i].height, 8, 1e-9);
    }
    for (const PageBox& box : page.boxes) EXPECT_TRUE(box.previewOnly) << "printed on the card already";
    std::string digits;
    for (const PageText& text : page.texts)
        if (text.y < 25) {
            EXPECT_NEAR(text.x, lefts[digits.size()], 1e-9) << "in its box";
            EXPECT_NEAR(text.y, 12 + (8 - 5.6) / 2, 1e-9);
            digits += text.text;
        }
    EXPECT_EQ(digits, "1000001");

    format.senderCode = SenderCode::Boxes;
    const PageDrawing boxed = VerticalAddressSide({"", "山田太郎", "100-0001", "東京都"}, kSender, format, 0);
    ASSERT_EQ(boxed.boxes.size(), 16u);
    // The sender's boxes, 20 mm above the bottom and 6 mm from the left, 4 x 6 mm, are printed.
    const double senderLefts[] = {6, 10.8, 15.6, 21, 25.8, 30.6, 35.4};
    for (size_t i = 0; i < 7; ++i) {
        const PageBox& box = boxed.boxes[8 + i];
        EXPECT_FALSE(box.previewOnly);
        EXPECT_NEAR(box.x, senderLefts[i], 1e-9);
        EXPECT_NEAR(box.y, 128, 1e-9);
    }
}

TEST(VerticalAddressSide, TheSendersCodeIsInBoxesAsDigitsAfterThePostalMarkOrLeftOut)
{
    FormatPaper format = Postcard();
    const auto codeTexts = [&] {
        const PageDrawing page = VerticalAddressSide({"", "山田", "", "東京都"}, kSender, format, 0);
        std::vector<PageText> found;  // copies: the page ends with the call
        for (const PageText& text : page.texts)
            if (text.y > 125) found.push_back(text);
        return std::pair{found, page.boxes.size()};
    };
    // A postcard by itself: plain digits after 〒 where the boxes would be, 3.6 mm high.
    auto [texts, boxes] = codeTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "〒765-4321");
    EXPECT_NEAR(texts[0].x, 6, 1e-9);
    EXPECT_NEAR(texts[0].y, 128 + (6 - 3.6) / 2, 1e-9);
    EXPECT_NEAR(texts[0].size, 3.6, 1e-9);
    EXPECT_EQ(texts[0].turn, PageText::Turn::None);
    EXPECT_EQ(boxes, 8u) << "the addressee's boxes only";

    format.senderCode = SenderCode::Boxes;
    std::tie(texts, boxes) = codeTexts();
    EXPECT_EQ(texts.size(), 7u) << "a digit in each box";
    EXPECT_EQ(boxes, 16u);

    format.senderCode = SenderCode::None;
    std::tie(texts, boxes) = codeTexts();
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(boxes, 8u);

    // An A4 sheet by itself: boxes.
    format.senderCode = SenderCode::Automatic;
    format.paper = {210, 297};
    EXPECT_EQ(VerticalAddressSide({"", "山田", "", "東京都"}, kSender, format, 0).boxes.size(), 16u);
}

TEST(VerticalAddressSide, AJointNameHasTheFamilyNameOnceAndAnHonorificForEachGivenName)
{
    const PageDrawing page = VerticalAddressSide(
        {"", "鈴木　一郎・恵子", "100-0001", "東京都千代田区千代田1-1"}, kSender, Postcard(), 0);
    // 鈴木, the full-width blank, 一郎, half a cell and 様: 6.5 cells of 9 mm, centred between
    // 30 and 136 mm: from 53.75 mm down. Two columns 1.3 cells apart, kept 1.5 mm right of the
    // sender's first column (39 + 1.8 mm): centred at 52.65, so at 58.5 and 46.8 mm.
    struct Expected {
        const char* text;
        double x, y;
    };
    const Expected expected[] = {
        {"鈴", 54, 53.75},  {"木", 54, 62.75},   {"一", 54, 80.75},   {"郎", 54, 89.75},
        {"様", 54, 103.25}, {"恵", 42.3, 80.75}, {"子", 42.3, 89.75}, {"様", 42.3, 103.25},
    };
    std::vector<const PageText*> name;
    for (const PageText& text : page.texts)
        if (text.size == 9) name.push_back(&text);
    ASSERT_EQ(name.size(), std::size(expected));
    for (size_t i = 0; i < name.size(); ++i) {
        EXPECT_EQ(name[i]->text, expected[i].text);
        EXPECT_NEAR(name[i]->x, expected[i].x, 1e-9) << expected[i].text;
        EXPECT_NEAR(name[i]->y, expected[i].y, 1e-9) << expected[i].text;
    }
}

TEST(VerticalAddressSide, GivenNamesOfUnequalLengthAreSpreadAndTheHonorificsStandInOneLine)
{
    const PageDrawing page =
        VerticalAddressSide({"S", "鈴木　一郎・美智子", "", "東京都"}, kSender, Postcard(), 0);
    const auto y = [&](const char* text, int nth = 0) {
        const PageText* found = Find(page, text, nth);
        EXPECT_NE(found, nullptr) << text;
        return found ? found->y : -1;
    };
    EXPECT_NEAR(y("一"), y("美"), 1e-9) << "both begin where the first given name does";
    EXPECT_NEAR(y("郎"), y("子"), 1e-9) << "the shorter name is spread to the length of the longer";
    EXPECT_NEAR(y("郎") - y("一"), 2 * 9, 1e-9);
    EXPECT_NEAR(y("先", 0), y("先", 1), 1e-9);
    EXPECT_NEAR(y("先") - y("美"), 3.5 * 9, 1e-9) << "half a cell after the longest name";
    EXPECT_EQ(Find(page, "鈴", 1), nullptr) << "the family name once";
    EXPECT_EQ(Find(page, "・"), nullptr);
}

// Three given names beside an address in three columns: the names shrink to stay between
// the sender's first column (ending at 40.8 mm, plus 1.5) and the address's third column
// (87 - 2 x 7.8 mm, less half its 5.2 mm and 1.5).
TEST(VerticalAddressSide, ManyGivenNamesStayBetweenTheSenderAndTheAddress)
{
    const std::string address = "東京都千代田区千代田一丁目一番地 皇居前ビル東館二十三階 受付センター気付";
    const PageDrawing page =
        VerticalAddressSide({"", "佐々木 太郎・花子・次郎", "", address}, kSender, Postcard(), 0);
    int names = 0;
    for (const PageText& text : page.texts) {
        if (text.font.empty() || (text.text != "佐" && text.text != "々" && text.text != "木" &&
                                  text.text != "太" && text.text != "花" && text.text != "次" &&
                                  text.text != "様" && text.text != "郎" && text.text != "子"))
            continue;
        if (text.y < 30 || text.x < 30) continue;  // the address's and the sender's own
        const Rect r = Extent(text);
        if (r.left > 67.3 + 1e-9) continue;  // an address column
        ++names;
        EXPECT_GE(r.left, 42.3 - 1e-9) << text.text;
        EXPECT_LE(r.bottom, 136 + 1e-9) << text.text;
    }
    EXPECT_EQ(names, 3 + 2 * 3 + 3) << "佐々木, three given names of two and three 様";
}

// A long address of every class of character: nothing leaves the card or the column band it
// belongs to, and no two characters share a cell.
TEST(VerticalAddressSide, ALongAddressOfEveryClassStaysInItsColumnsAndCellsNeverOverlap)
{
    const std::string address =
        "東京都千代田区霞ヶ関3丁目12-5 Thunderbirdビル8F（受付）、ｳﾞｧｲｵﾘﾝ教室ショッピュ気付 "
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const VerticalNumbers numbers :
         {VerticalNumbers::Digits, VerticalNumbers::Positional, VerticalNumbers::Across}) {
        FormatPaper format = Postcard();
        format.numbers = numbers;
        format.senderCode = SenderCode::Boxes;
        const PageDrawing page =
            VerticalAddressSide({"", "鈴木　一郎・恵子", "1000001", address}, kSender, format, 0);
        std::vector<Rect> cells;
        for (const PageText& text : page.texts) {
            const Rect r = Extent(text);
            EXPECT_GE(r.left, 0);
            EXPECT_LE(r.right, 100);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.bottom, 148);
            if (text.x > 70 && text.y > 25) {  // the address's columns at 87, 79.2 and 71.4 mm
                EXPECT_GE(r.top, 28 - 0.1 * text.size) << text.text;
                EXPECT_LE(r.bottom, 124 + 1e-9) << text.text;
            }
            // Small kana reach a tenth of an em into the cell above; the rest of the cell is theirs.
            const double inset = 0.15 * text.size;
            cells.push_back({r.left + inset, r.top + inset, r.right - inset, r.bottom - inset});
        }
        for (size_t i = 0; i < cells.size(); ++i)
            for (size_t j = i + 1; j < cells.size(); ++j) {
                const Rect& a = cells[i];
                const Rect& b = cells[j];
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    << page.texts[i].text << " and " << page.texts[j].text << " overlap";
            }
    }
}

TEST(VerticalAddressSide, NumbersStandAsTheFormatSays)
{
    FormatPaper format = Postcard();
    format.numbers = VerticalNumbers::Positional;
    const PageDrawing page = VerticalAddressSide({"", "山田", "", "霞ヶ関3丁目12-5"}, kSender, format, 0);
    std::string column;
    for (const PageText& text : page.texts)
        if (text.x > 80) column += text.text;
    EXPECT_EQ(column, "霞ヶ関三丁目十二－五");
}

TEST(VerticalAddressSide, OnAnEnvelopeTheSenderGoesOnTheBackLeftOfTheCentre)
{
    FormatPaper format;
    format.paper = {120, 235};  // 長形3号
    format.layout = SheetLayout::Vertical;
    const PageDrawing front = VerticalAddressSide({"", "山田太郎", "100-0001", "東京都"}, kSender, format, 0);
    EXPECT_EQ(Find(front, "若"), nullptr);
    EXPECT_EQ(Find(front, "見"), nullptr);
    EXPECT_EQ(front.boxes.size(), 8u) << "the envelope's own boxes";

    const PageDrawing back = VerticalSenderBack(kSender, format);
    ASSERT_NE(Find(back, "若"), nullptr);
    ASSERT_NE(Find(back, "見"), nullptr);
    ASSERT_EQ(back.boxes.size(), 8u) << "an envelope's sender code in boxes";
    for (const PageBox& box : back.boxes) EXPECT_FALSE(box.previewOnly);
    for (const PageText& text : back.texts) EXPECT_LE(Extent(text).right, 60 + 1e-9) << text.text;
    // The first address line 4 mm (at the side's scale of 1.2) left of the centre line.
    EXPECT_NEAR(Find(back, "若")->x + Find(back, "若")->width / 2, 60 - 4.8, 1e-9);

    format.senderSide = SenderSide::Front;
    EXPECT_NE(Find(VerticalAddressSide({"", "山田太郎", "", "東京都"}, kSender, format, 0), "若"), nullptr);
}

}  // namespace
