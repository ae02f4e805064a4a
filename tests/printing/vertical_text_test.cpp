#include "printing/vertical_text.h"

#include <gtest/gtest.h>

#include "printing/vertical_address_side.h"

namespace {

using Turn = PageText::Turn;

std::string Texts(const std::vector<VerticalChar>& chars)
{
    std::string text;
    for (const VerticalChar& c : chars) text += c.text.empty() ? "_" : c.text;
    return text;
}

TEST(VerticalForms, DigitsAsKanjiNumeralsFullWidthFormsAndTurnedMarks)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"1-2-3", "一－二－三"},
        {"１０１号", "一〇一号"},
        {"ABビル 3F", "ＡＢビル_三Ｆ"},
        {"ﾃﾞﾊﾟｰﾄ", "デパート"},
        {"丸の内（本社）、", "丸の内（本社）、"},
    };
    for (const Case& c : cases) EXPECT_EQ(Texts(VerticalForms(c.text)), c.shown) << c.text;

    const auto chars = VerticalForms("ー－（、。あ 　");
    const Turn turns[] = {Turn::QuarterRight, Turn::QuarterRight, Turn::QuarterRight, Turn::UpperRight,
                          Turn::UpperRight,   Turn::None,         Turn::None,         Turn::None};
    ASSERT_EQ(chars.size(), std::size(turns));
    for (size_t i = 0; i < chars.size(); ++i) EXPECT_EQ(chars[i].turn, turns[i]) << i;
    EXPECT_EQ(chars[6].cells, 0.5) << "a half-width blank takes half a cell";
    EXPECT_EQ(chars[7].cells, 1.0);
}

TEST(VerticalForms, NumbersStandAsTheFormatSetsThem)
{
    struct Case {
        VerticalNumbers style;
        const char* text;
        const char* shown;
    };
    using enum VerticalNumbers;
    const Case cases[] = {
        {Digits, "12階", "一二階"},
        {Digits, "3丁目105", "三丁目一〇五"},
        {Positional, "12階", "十二階"},
        {Positional, "3丁目12-5", "三丁目十二－五"},
        {Positional, "105号", "百五号"},
        {Positional, "2000", "二千"},
        {Positional, "1110", "千百十"},
        {Positional, "0", "〇"},
        {Positional, "03", "〇三"},           // a leading zero: digit by digit
        {Positional, "12345", "一二三四五"},  // more than four digits: digit by digit
        {Positional, "１２", "十二"},         // full-width digits alike
        {Across, "12階", "12階"},             // two digits across one cell
        {Across, "3丁目", "３丁目"},
        {Across, "101号", "１０１号"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(VerticalForms(c.text, c.style)), c.shown)
            << c.text << " " << static_cast<int>(c.style);
    const auto across = VerticalForms("12階", Across);
    ASSERT_EQ(across.size(), 2u);
    EXPECT_EQ(across[0].cells, 1.0) << "the two digits take one cell";
    EXPECT_EQ(across[0].turn, Turn::None);
}

// Every class of character a vertical column knows, each with the form, turn, length and
// shift it gets.
TEST(VerticalForms, EachClassOfCharacterGetsItsForm)
{
    struct Case {
        const char* text;
        std::vector<std::string> shown;
        Turn turn;
        double cells;
        bool shifted;  // up and right as small kana
    };
    const Case cases[] = {
        {"8F", {"八", "Ｆ"}, Turn::None, 1, false},  // up to two letters upright, full width
        {"AB", {"Ａ", "Ｂ"}, Turn::None, 1, false},
        {"Thunderbird", {"Thunderbird"}, Turn::QuarterRight, 5.5, false},  // a word on its side
        {"ABC", {"ABC"}, Turn::QuarterRight, 1.5, false},
        {"ＡＢＣ", {"Ａ", "Ｂ", "Ｃ"}, Turn::None, 1, false},  // full-width letters stand upright
        {"っゃゅょぁ", {"っ", "ゃ", "ゅ", "ょ", "ぁ"}, Turn::None, 1, true},
        {"ッャュョヮヵヶ", {"ッ", "ャ", "ュ", "ョ", "ヮ", "ヵ", "ヶ"}, Turn::None, 1, true},
        {"ｯｬｭｮｧ", {"ッ", "ャ", "ュ", "ョ", "ァ"}, Turn::None, 1, true},  // half-width small kana
        {"つやケ", {"つ", "や", "ケ"}, Turn::None, 1, false},
        {"-‐−‑", {"－", "－", "－", "－"}, Turn::QuarterRight, 1, false},  // every dash the same
        {"ー～…", {"ー", "～", "…"}, Turn::QuarterRight, 1, false},
        {"「」（）", {"「", "」", "（", "）"}, Turn::QuarterRight, 1, false},
        {"、。", {"、", "。"}, Turn::UpperRight, 1, false},
        {"｡､", {"。", "、"}, Turn::UpperRight, 1, false},  // half-width signs as their full forms
        {"｢｣", {"「", "」"}, Turn::QuarterRight, 1, false},
        {"･", {"・"}, Turn::None, 1, false},
        {"東京都", {"東", "京", "都"}, Turn::None, 1, false},
    };
    for (const Case& c : cases) {
        const auto chars = VerticalForms(c.text);
        ASSERT_EQ(chars.size(), c.shown.size()) << c.text;
        for (size_t i = 0; i < chars.size(); ++i) {
            EXPECT_EQ(chars[i].text, c.shown[i]) << c.text;
            EXPECT_EQ(chars[i].turn, c.turn) << c.text << " " << i;
            EXPECT_EQ(chars[i].cells, c.cells) << c.text << " " << i;
            EXPECT_EQ(chars[i].shiftUp > 0 && chars[i].shiftRight > 0, c.shifted) << c.text << " " << i;
        }
    }
}

TEST(VerticalForms, HalfWidthKanaBecomeFullWidthAndTheirVoicingMarksJoinThem)
{
    EXPECT_EQ(Texts(VerticalForms("ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ")),
              "ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤ"
              "ユヨラリルレロワン");
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"ｳﾞｧｲｵﾘﾝ", "ヴァイオリン"},
        {"ｶﾞｷﾞｸﾞｹﾞｺﾞ", "ガギグゲゴ"},
        {"ｻﾞｼﾞｽﾞｾﾞｿﾞ", "ザジズゼゾ"},
        {"ﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ", "ダヂヅデド"},
        {"ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ", "バビブベボ"},
        {"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", "パピプペポ"},
        {"ｱﾞﾏﾟ", "ア゛マ゜"},  // kana that take no mark keep it beside them
        {"ﾞ", "゛"},
    };
    for (const Case& c : cases) EXPECT_EQ(Texts(VerticalForms(c.text)), c.shown) << c.text;
}

TEST(VerticalForms, ADashStandsMidwayBetweenTheInkOfItsNeighbours)
{
    // 一 is inked from 0.42 to 0.51 of its cell, 二 from 0.19 to 0.81, 三 from 0.15: the first
    // dash moves up by half of (1 - 0.51) - 0.19, the second by half of (1 - 0.81) - 0.15.
    const auto chars = VerticalForms("1-2-3");
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_NEAR(chars[1].shiftUp, 0.15, 1e-9);
    EXPECT_NEAR(chars[3].shiftUp, 0.02, 1e-9);
    EXPECT_NEAR(VerticalForms("ビル-5")[2].shiftUp, 0, 1e-9) << "characters that fill their cells";
    EXPECT_EQ(VerticalForms("1-ABC")[1].shiftUp, 0) << "a word on its side";
    std::vector<PageText> out;
    PlaceColumn(out, chars, "IPAMincho", 50, 10, 200, 10);
    EXPECT_NEAR(out[1].y, 20 - 1.5, 1e-9);
}

// A column of every class, laid out at x 50 from 10 mm down in cells of 10 mm: the positions
// are those of the cells, counted by hand.
TEST(PlaceColumn, EachCharacterStandsInItsCells)
{
    std::vector<PageText> out;
    PlaceColumn(out, VerticalForms("一-Thunderbird っ12、", VerticalNumbers::Across), "IPAMincho", 50, 10,
                200, 10);
    struct Expected {
        const char* text;
        double x, y, width;
        Turn turn;
    };
    const Expected expected[] = {
        {"一", 45, 10, 10, Turn::None},
        {"－", 45, 20, 10, Turn::QuarterRight},
        // 11 letters take 55 mm from 30 down: the box is 55 wide, turned about its centre (50, 57.5).
        {"Thunderbird", 22.5, 52.5, 55, Turn::QuarterRight},
        // after a half cell of blank, at 90: moved 0.8 mm right and 1 mm up
        {"っ", 45.8, 89, 10, Turn::None},
        {"12", 45, 100, 10, Turn::None},
        {"、", 45, 110, 10, Turn::UpperRight},
    };
    ASSERT_EQ(out.size(), std::size(expected));
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].text, expected[i].text);
        EXPECT_NEAR(out[i].x, expected[i].x, 1e-9) << expected[i].text;
        EXPECT_NEAR(out[i].y, expected[i].y, 1e-9) << expected[i].text;
        EXPECT_NEAR(out[i].width, expected[i].width, 1e-9) << expected[i].text;
        EXPECT_EQ(out[i].size, 10);
        EXPECT_EQ(out[i].turn, expected[i].turn) << expected[i].text;
    }
}

TEST(PlaceColumn, AColumnShrinksToEndAtItsBottom)
{
    std::vector<PageText> out;
    PlaceColumn(out, VerticalForms("一二三四"), "IPAMincho", 50, 10, 30, 10);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_DOUBLE_EQ(out[0].size, 5);
    EXPECT_DOUBLE_EQ(out[3].y + out[3].size, 30);
    EXPECT_DOUBLE_EQ(out[0].x + out[0].width / 2, 50);
}

TEST(PostalDigits, TheDigitsOfTheCodeAtMostSeven)
{
    EXPECT_EQ(PostalDigits("123-4567"), "1234567");
    EXPECT_EQ(PostalDigits("〒１００－０００１"), "1000001");
    EXPECT_EQ(PostalDigits("100-00"), "10000");
    EXPECT_EQ(PostalDigits("12345678"), "1234567");
    EXPECT_EQ(PostalDigits("なし"), "");
    EXPECT_EQ(SenderCodeText("7654321"), "〒765-4321");
    EXPECT_EQ(SenderCodeText("〒765-4321"), "〒765-4321");
    EXPECT_EQ(SenderCodeText(" 765-43 "), "〒765-43");
    EXPECT_EQ(SenderCodeText("  "), "");
}

}  // namespace
