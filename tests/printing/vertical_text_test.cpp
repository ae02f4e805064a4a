#include "printing/vertical_text.h"

#include <gtest/gtest.h>

#include "printing/vertical_address_side.h"

namespace {

std::string Texts(const std::vector<VerticalChar>& chars)
{
    std::string text;
    for (const VerticalChar& c : chars) text += c.text.empty() ? "_" : c.text;
    return text;
}

}  // namespace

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
    using Turn = PageText::Turn;
    const Turn turns[] = {Turn::QuarterRight, Turn::QuarterRight, Turn::QuarterRight, Turn::UpperRight,
                          Turn::UpperRight,   Turn::None,         Turn::None,         Turn::None};
    ASSERT_EQ(chars.size(), std::size(turns));
    for (size_t i = 0; i < chars.size(); ++i) EXPECT_EQ(chars[i].turn, turns[i]) << i;
    EXPECT_EQ(chars[6].cells, 0.5) << "a half-width blank takes half a cell";
    EXPECT_EQ(chars[7].cells, 1.0);
}

TEST(VerticalForms, AColumnShrinksToEndAtItsBottom)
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
}
