// Single sheets printed to PDF through the real printer and read back with poppler: the
// paper of each format, the vertical address side's postal digits, columns and sizes, and
// the text layout's lines as before.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "printing/single_sheet.h"
#include "printing/vertical_address_side.h"
#include "tests/platform/pdf_printer_test.h"
#include "tests/platform/pdf_reading.h"

namespace {

constexpr double kTolerance = 0.6;  // mm, what the PDF's rounding of positions may add

class PostcardPdfTest : public PdfPrinterTest {
protected:
    void SetUp() override
    {
        PdfPrinterTest::SetUp();
        world.state.print.sender = {"765-4321", "若葉市みどり町1-2-3", "みどり荘101号", "見本 太郎"};
    }

    FormatPaper& Format(int index) { return world.state.print.paper.formats[static_cast<size_t>(index)]; }

    // Prints the address on format 0 and returns the PDF file.
    std::string Print(const AddressToPrint& address)
    {
        PrintSingleSheet(context, address);
        QCoreApplication::processEvents();
        return printer.LastPdfFile();
    }
};

const AddressToPrint kYamada{"", "山田太郎", "100-0001", "東京都千代田区千代田1-1 皇居前ビル２０３"};

TEST_F(PostcardPdfTest, EachFormatPrintsOnItsOwnPaper)
{
    struct Case {
        PaperSize paper;
        SheetLayout layout;
        size_t pages;  // envelopes have the sender on the back
    };
    const Case cases[] = {{{100, 148}, SheetLayout::Vertical, 1},
                          {{120, 235}, SheetLayout::Vertical, 2},
                          {{148, 210}, SheetLayout::Text, 1},
                          {{210, 297}, SheetLayout::Text, 1},
                          {{235, 120}, SheetLayout::Text, 2}};
    for (const Case& c : cases) {
        Format(0).paper = c.paper;
        Format(0).layout = c.layout;
        const auto sizes = PdfPageSizes(Print(kYamada));
        ASSERT_EQ(sizes.size(), c.pages);
        for (const PdfPageSize& size : sizes) {
            EXPECT_NEAR(size.width, c.paper.width, 0.5);
            EXPECT_NEAR(size.height, c.paper.height, 0.5);
        }
    }
}

bool Inside(const PdfWord& word, double left, double top, double width, double height)
{
    return word.xMin >= left - kTolerance && word.xMax <= left + width + kTolerance &&
           word.yMin >= top - kTolerance && word.yMax <= top + height + kTolerance;
}

double CentreX(const PdfWord& word)
{
    return (word.xMin + word.xMax) / 2;
}

// The words below the postal code whose centre lies within a band of x, top to bottom.
std::vector<PdfWord> Column(const std::vector<PdfWord>& words, double x, double halfWidth)
{
    std::vector<PdfWord> column;
    for (const PdfWord& word : words)
        if (std::abs(CentreX(word) - x) < halfWidth && word.yMin > 22) column.push_back(word);
    std::sort(column.begin(), column.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.yMin < b.yMin; });
    return column;
}

std::string Joined(const std::vector<PdfWord>& words)
{
    std::string text;
    for (const PdfWord& word : words) text += word.text;
    return text;
}

class VerticalSideTest : public PostcardPdfTest {
protected:
    void SetUp() override
    {
        PostcardPdfTest::SetUp();
        Format(0).paper = {100, 148};
        Format(0).layout = SheetLayout::Vertical;
    }
};

TEST_F(VerticalSideTest, EachPostalDigitStandsInsideItsBox)
{
    Format(0).senderCode = SenderCode::Boxes;
    const PostalBoxes boxes = AddresseeBoxes(100);
    const PostalBoxes sender = SenderBoxes({100, 148});
    std::vector<PdfWord> top, bottom;
    for (const PdfWord& word : PdfWords(Print(kYamada))) {
        if (word.yMax < 25) top.push_back(word);
        if (word.yMin > sender.top - 1) bottom.push_back(word);
    }
    for (auto* row : {&top, &bottom})
        std::sort(row->begin(), row->end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    ASSERT_EQ(Joined(top), "1000001");
    ASSERT_EQ(Joined(bottom), "7654321");
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_TRUE(Inside(top[i], boxes.left[i], boxes.top, boxes.width, boxes.height))
            << i << ": " << top[i].xMin;
        EXPECT_TRUE(Inside(bottom[i], sender.left[i], sender.top, sender.width, sender.height)) << i;
    }
    // The standard's boxes: 12 mm from the top, the last one 8 mm from the right edge.
    EXPECT_NEAR(boxes.top, 12.0, 1e-9);
    EXPECT_NEAR(boxes.left[6] + boxes.width, 92.0, 1e-9);
    EXPECT_NEAR(boxes.left[0], 44.3, 1e-9);
}

TEST_F(VerticalSideTest, TheAddressRunsDownColumnsFromTheRightInVerticalForms)
{
    const std::vector<PdfWord> words = PdfWords(Print(kYamada));
    const std::vector<PdfWord> first = Column(words, 87, 2);
    EXPECT_EQ(Joined(first), "東京都千代田区千代田一－一");
    const double step = first.at(1).yMin - first.at(0).yMin;
    EXPECT_GT(step, 4.0);
    for (size_t i = 1; i < first.size(); ++i) {
        // A turned character's box may lie a little off its cell.
        EXPECT_NEAR(CentreX(first[i]), CentreX(first[0]), kTolerance) << "one column";
        EXPECT_NEAR(first[i].yMin - first[i - 1].yMin, step, kTolerance) << "straight down";
    }
    const std::vector<PdfWord> second = Column(words, 87 - 7.8, 2);
    EXPECT_EQ(Joined(second), "皇居前ビル二〇三");
    EXPECT_GT(second.front().yMin, first.front().yMin) << "the second column starts lower";
}

TEST_F(VerticalSideTest, TheNameIsCentredAndLargerThanTheAddress)
{
    const std::vector<PdfWord> words = PdfWords(Print({"S", "鈴木一郎", "1000001", "東京都千代田区"}));
    const std::vector<PdfWord> name = Column(words, 50, 3);
    ASSERT_EQ(Joined(name), "鈴木一郎先生");
    const std::vector<PdfWord> address = Column(words, 87, 2);
    ASSERT_FALSE(address.empty());
    for (const PdfWord& c : name) {
        EXPECT_NEAR(CentreX(c), 50, 0.3);
        EXPECT_GT(c.Height(), 1.5 * address[0].Height());
    }
    std::vector<PdfWord> senderName = Column(words, 27, 2);
    std::erase_if(senderName, [](const PdfWord& word) {
        return word.yMin > SenderBoxes({100, 148}).top - 1;
    });
    EXPECT_EQ(Joined(senderName), "見本太郎");
    EXPECT_LT(senderName.at(0).Height(), address[0].Height()) << "the sender is smaller";
}

TEST_F(VerticalSideTest, TheFineAdjustmentMovesTheWholeSide)
{
    const std::vector<PdfWord> before = PdfWords(Print(kYamada));
    Format(0).adjustX = 1.5;
    Format(0).adjustY = -2;
    const std::vector<PdfWord> after = PdfWords(Print(kYamada));
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].text, before[i].text);
        EXPECT_NEAR(after[i].xMin - before[i].xMin, 1.5, 0.05);
        EXPECT_NEAR(after[i].yMin - before[i].yMin, -2, 0.05);
    }
}

TEST_F(PostcardPdfTest, TheTextLayoutPrintsItsLinesAsBeforeOnA4)
{
    world.state.print.SingleSheetFormats[0] = {"ﾊｶﾞｷ 148 X 100", 10, 3, 5};
    const std::string file = Print(kYamada);
    const auto sizes = PdfPageSizes(file);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width, 210, 0.5);
    EXPECT_NEAR(sizes[0].height, 297, 0.5);
    // The lines as the text printer got them, one column (half the 10.5 pt font) per byte and
    // six lines to the inch, inside a margin of 5 mm.
    const std::vector<std::pair<int, std::string>> lines = {{3, "100-0001"},
                                                            {4, "東京都千代田区千代田1-1"},
                                                            {5, "皇居前ビル２０３"},
                                                            {8, "山田太郎"},
                                                            {8, "様"},
                                                            {14, "765-4321"},
                                                            {15, "若葉市みどり町1-2-3"},
                                                            {16, "みどり荘101号"},
                                                            {18, "見本"},
                                                            {18, "太郎"}};
    const std::vector<PdfWord> words = PdfWords(file);
    ASSERT_EQ(words.size(), lines.size());
    constexpr double kColumn = 10.5 / 2 * 25.4 / 72, kLine = 25.4 / 6;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(words[i].text, lines[i].second);
        EXPECT_NEAR(words[i].yMax - words[0].yMax, (lines[i].first - 3) * kLine, 0.1) << words[i].text;
    }
    EXPECT_NEAR(words[0].xMin, 5 + 10 * kColumn, 0.2);
    EXPECT_NEAR(words[4].xMin - words[3].xMin, 9 * kColumn, 0.2) << "山田太郎 様: eight bytes and a blank";
}

TEST_F(VerticalSideTest, ThePreviewShowsThePagesAPrintWouldMake)
{
    int pages = -1;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        auto* view = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(view, nullptr);
        view->updatePreview();
        pages = view->pageCount();
        dialog->reject();
    });
    printer.Preview("印刷プレビュー", [this](TextPrinter& shown) {
        Platform previewPlatform{world.clock,     world.random, world.voice, world.dialogs,
                                 world.clipboard, world.help,   shown};
        Context preview{world.state, world.stage, previewPlatform};
        PrintSingleSheet(preview, kYamada);
        PrintSingleSheet(preview, kYamada);
    });
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(title.toStdString(), "印刷プレビュー");
    QCoreApplication::processEvents();
    EXPECT_TRUE(printer.LastPdfFile().empty()) << "a preview writes no file";
}

}  // namespace
