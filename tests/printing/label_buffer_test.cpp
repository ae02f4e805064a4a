#include "printing/label_buffer.h"

#include <gtest/gtest.h>

#include "core/cp932.h"

namespace {

std::string Place(std::string buffer, long long column, long long width, const std::string& text)
{
    std::string bytes = EncodeCp932(buffer);
    PlaceText(bytes, column, width, text);
    EXPECT_EQ(bytes.size(), EncodeCp932(buffer).size()) << "the buffer keeps its length";
    return DecodeCp932(bytes);
}

TEST(PlaceTextTest, OverwritesAtMostWidthBytesInsideTheBuffer)
{
    EXPECT_EQ(Place("..........", 3, 4, "abcdef"), "..abcd....");
    EXPECT_EQ(Place("..........", 3, 20, "ab"), "..ab......");      // bytes the text does not reach stay
    EXPECT_EQ(Place("..........", 8, 20, "abcdef"), ".......abc");  // cut at the buffer's end
}

TEST(PlaceTextTest, PositionsOutsideTheBufferOrNoWidthWriteNothing)
{
    EXPECT_EQ(Place("....", 5, 4, "ab"), "....");
    EXPECT_EQ(Place("....", 0, 4, "ab"), "....");
    EXPECT_EQ(Place("....", -40000, 4, "ab"), "....");
    EXPECT_EQ(Place("....", 2, 0, "ab"), "....");
    EXPECT_EQ(Place("....", 2, -3, "ab"), "....");
    EXPECT_EQ(Place("", 1, 4, "ab"), "");
}

TEST(PlaceTextTest, NeverSplitsADoubleByteCharacter)
{
    EXPECT_EQ(Place("..........", 1, 5, "山田太郎"), "山田 .....");  // half of 太 becomes a blank
    EXPECT_EQ(Place("........", 6, 20, "山田"), ".....山 ");         // at the buffer's end
    // Overwriting one half of a character already there blanks its other half.
    EXPECT_EQ(Place("山田太郎", 4, 2, "ab"), "山 ab 郎");
    EXPECT_EQ(Place("山田太郎", 3, 1, "x"), "山x 太郎");
}

}  // namespace
