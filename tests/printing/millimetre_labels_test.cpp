// Millimetre labels as a page model. The sheet is 4 x 11 labels of 48.3 x 25.4 mm, the first
// at 8.4 mm from the left and 8.8 mm from the top, with 2 mm inside each edge: label n (from
// 0, across, then down) has its corner at 8.4 + 48.3 (n % 4), 8.8 + 25.4 (n / 4).

#include "printing/millimetre_labels.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "printing/label_sheet.h"
#include "tests/support/test_world.h"

namespace {

const MillimetreSheet kSheet{"", {210, 297}, 4, 11, 48.3, 25.4, 8.4, 8.8, 48.3, 25.4, 2};

class MillimetreLabelsTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        world.state.print.paper.labelsInMillimetres = true;
        world.state.print.paper.labelSheet = kSheet;
    }
};

// A line's width in the label's fixed-pitch face: half an em a byte.
double LineWidth(const PageText& text)
{
    return ByteWidth(text.text) * text.size / 2;
}

TEST(MillimetreLabels, LongLinesAreSetSmallerToStayInsideTheLabel)
{
    const AddressToPrint address{"", "長谷川　一郎・恵美子・健太郎・さくら", "100-0001",
                                 "東京都千代田区千代田一丁目一番一号 "
                                 "皇居前ビルディング東館二十三階受付センター気付 ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
    PageDrawing page;
    DrawLabel(page, kSheet, 5, address, 0);  // the second label of the second row
    const double left = 8.4 + 48.3 + 2, right = 8.4 + 2 * 48.3 - 2;
    const double top = 8.8 + 25.4 + 2, bottom = 8.8 + 2 * 25.4 - 2;
    ASSERT_EQ(page.texts.size(), 5u) << "the code, three address lines and the name";
    double normal = 0;
    for (const PageText& text : page.texts) {
        EXPECT_NEAR(text.x, left, 1e-9) << text.text;
        EXPECT_LE(text.x + LineWidth(text), right + 1e-9) << text.text << " passes the label's right edge";
        EXPECT_GE(text.y, top - 1e-9);
        EXPECT_LE(text.y + text.size, bottom + 1e-9) << text.text;
        normal = std::max(normal, text.size);
    }
    EXPECT_EQ(page.texts[0].text, "100-0001");
    EXPECT_LT(page.texts[3].size, page.texts[0].size) << "the rest of the address, smaller";
    EXPECT_EQ(page.texts[4].text, "長谷川　一郎 様　恵美子 様　健太郎 様　さくら 様")
        << "a joint name in one line";
    EXPECT_LT(page.texts[4].size, normal);
}

TEST_F(MillimetreLabelsTest, PrintingStartsAfterTheUsedLabelsAndAllUsedKeepsToTheLastLabel)
{
    struct Case {
        long long used;
        double x, y;  // the corner of the label printed first
    };
    const Case cases[] = {
        {0, 8.4, 8.8},
        {5, 8.4 + 48.3, 8.8 + 25.4},
        {43, 8.4 + 3 * 48.3, 8.8 + 10 * 25.4},
        {44, 8.4 + 3 * 48.3, 8.8 + 10 * 25.4},  // every label used: the last one, never the first
        {1000, 8.4 + 3 * 48.3, 8.8 + 10 * 25.4},
        {-3, 8.4, 8.8},
    };
    for (const Case& c : cases) {
        world.dialogs.inputs = {std::to_string(c.used)};
        AskUsedLabels(world.context);
        AddLabel(world.context, {"", "山田太郎", "100-0001", "東京都"});
        FlushLabels(world.context);
        ASSERT_FALSE(world.printer.pages.empty());
        const PageDrawing& page = world.printer.pages.back();
        ASSERT_FALSE(page.texts.empty());
        EXPECT_NEAR(page.texts[0].x, c.x + 2, 1e-9) << c.used;
        EXPECT_NEAR(page.texts[0].y, c.y + 2, 1e-9) << c.used;
    }
}

TEST_F(MillimetreLabelsTest, ASheetIsPrintedWhenItsLastLabelIsFilled)
{
    world.dialogs.inputs = {"42"};
    AskUsedLabels(world.context);
    AddLabel(world.context, {"", "一", "", ""});
    EXPECT_TRUE(world.printer.pages.empty());
    AddLabel(world.context, {"", "二", "", ""});
    ASSERT_EQ(world.printer.pages.size(), 1u) << "labels 43 and 44 fill the sheet";
    AddLabel(world.context, {"", "三", "", ""});
    FlushLabels(world.context);
    ASSERT_EQ(world.printer.pages.size(), 2u);
    EXPECT_NEAR(world.printer.pages[1].texts[0].x, 8.4 + 2, 1e-9) << "the next sheet from its first label";
    const PageText& name = world.printer.pages[1].texts[0];
    EXPECT_GE(name.y, 8.8 + 2);
    EXPECT_LE(name.y + name.size, 8.8 + 25.4 - 2);
}

}  // namespace
