#include "core/cp932.h"

#include <gtest/gtest.h>

#include "core/text.h"

TEST(Cp932, DecodesTheAwkwardBytes)
{
    struct Case {
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"\x5C", "\\"},  // a backslash, not a yen sign
        {"\x7E", "~"},
        {"\xB1\xDD", "ｱﾝ"},  // half-width katakana are single bytes
        {"\xD2", "ﾒ"},
        {"\x81\x60", "～"},  // U+FF5E, not the wave dash
        {"\x87\x40", "①"},   // NEC special
        {"\xED\x40", "纊"},  // NEC-selected IBM extension
        {"\xFA\x40", "ⅰ"},   // IBM extension
        {"\x81\x46", "："},
        {"\x93\xFA\x96\x7B", "日本"},
        {"A\x88", "A\xEF\xBF\xBD"},      // a lead byte at the end of the buffer
        {"\x88\x0A", "\xEF\xBF\xBD\n"},  // a lead byte before a byte that cannot trail
        {"\xFF\xA0", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeCp932(c.bytes), c.utf8) << c.utf8;
}

TEST(Cp932, EncodesBackAndMarksWhatItCannotHold)
{
    for (const char* text : {"\\~ｱﾝﾒ～①纊ⅰ：日本", "* Fd Ｘデイ", "山田太郎 様"}) {
        EXPECT_TRUE(CanEncodeCp932(text)) << text;
        EXPECT_EQ(DecodeCp932(EncodeCp932(text)), text);
    }
    EXPECT_EQ(EncodeCp932("ｱ"), "\xB1");
    EXPECT_EQ(EncodeCp932("～"), "\x81\x60");
    EXPECT_FALSE(CanEncodeCp932("絵文字😀"));
    EXPECT_EQ(DecodeCp932(EncodeCp932("a😀b")), "a?b");
}

TEST(Cp932, WidthsCountBytes)
{
    EXPECT_EQ(ByteWidth("abc"), 3);
    EXPECT_EQ(ByteWidth("ｱｲｳ"), 3);
    EXPECT_EQ(ByteWidth("山田"), 4);
    EXPECT_EQ(ByteWidth("～①"), 4);
    EXPECT_EQ(static_cast<int>(EncodeCp932("山田ｱa").size()), ByteWidth("山田ｱa"));
}
