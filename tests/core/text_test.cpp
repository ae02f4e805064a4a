#include "core/text.h"

#include <gtest/gtest.h>

TEST(Text, CountsAndCutsByCharacter)
{
    EXPECT_EQ(CharCount("今何時？"), 4);
    EXPECT_EQ(LeftChars("東京都千代田区", 3), "東京都");
    EXPECT_EQ(LeftChars("abc", 10), "abc");
    EXPECT_EQ(LeftChars("abc", -1), "");
    EXPECT_EQ(MidChars("東京都千代田区", 4), "千代田区");
    EXPECT_EQ(MidChars("東京都千代田区", 4, 2), "千代");
    EXPECT_EQ(MidChars("abc", 9), "");
    EXPECT_EQ(RightChars("1999/12/25", 2), "25");
    EXPECT_EQ(FindChars("今何時？", "何時"), 2);
    EXPECT_EQ(FindChars("a/b/c", "/", 3), 4);
    EXPECT_EQ(FindChars("abc", "x"), 0);
}

TEST(Text, WidthCutsNeverSplitADoubleByteCharacter)
{
    EXPECT_EQ(CutToWidth("山田太郎", 5), "山田");
    EXPECT_EQ(FitToWidth("山田太郎", 5), "山田 ");
    EXPECT_EQ(FitToWidth("ab", 4), "ab  ");
    EXPECT_EQ(FitToWidth("ｱｲｳｴ", 3), "ｱｲｳ");
    EXPECT_EQ(FitToWidth("x", 0), "");
    EXPECT_EQ(CutToWidth("abc", -3), "");
}

TEST(Text, TrimsOnlyBlanksAndReadsLeadingNumbers)
{
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(TrimBlanks("　a　"), "　a　");  // the full-width blank is text
    EXPECT_EQ(TrimRightBlanks("x  "), "x");
    struct Case {
        const char* text;
        long long value;
    };
    const Case cases[] = {{" 12", 12}, {"5/3", 5}, {"-7x", -7},
                          {"abc", 0},  {"", 0},    {"99999999999999999999999", 9223372036854775807LL}};
    for (const Case& c : cases) EXPECT_EQ(ReadNumber(c.text), c.value) << c.text;
}

TEST(Text, LineBreaksBecomeOneReplacement)
{
    EXPECT_EQ(ReplaceLineBreaks("a\r\nb\nc\rd", " "), "a b c d");
}
