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
    // Gives each test a sender with a code, a two-part address and a name, none of which can be
    // confused with the addressee's in the checks below.
    void SetUp() override
    {
        PdfPrinterTest::SetUp();
        world.state.print.sender = {"765-4321", "若葉市みどり町1-2-3", "みどり荘101号", "見本 太郎"};
    }

    // A reference into the world's state, so what a test writes through it applies from the next
    // Print on.
    FormatPaper& Format(int index) { return world.state.print.paper.formats[static_cast<size_t>(index)]; }

    // Prints the address on format 0 and returns the PDF file.
    std::string Print(const AddressToPrint& address)
    {
        PrintSingleSheet(context, address);
        QCoreApplication::processEvents();
        return printer.LastPdfFile();
    }
};

// The blank in the address is where the vertical layout starts a second column and the text layout
// a new line.
const AddressToPrint kYamada{"", "山田太郎", "100-0001", "東京都千代田区千代田1-1 皇居前ビル２０３"};

TEST_F(PostcardPdfTest, EachFormatPrintsOnItsOwnPaper)
{
    struct Case {
        PaperSize paper;
        SheetLayout layout;
        size_t pages;  // envelopes have the sender on the back
    };
    // The two envelope sizes are the same paper turned round, once with each layout; both need a
    // second page for the sender.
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
        // The back of an envelope is checked as well: it must have the same size as the front.
        for (const PdfPageSize& size : sizes) {
            EXPECT_NEAR(size.width, c.paper.width, 0.5);
            EXPECT_NEAR(size.height, c.paper.height, 0.5);
        }
    }
}

// The whole word must fit, with the tolerance added on each side.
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
    // The limit of 22 mm leaves out the postal digits, whose boxes start 12 mm from the top.
    // Sorting by height makes the joined text independent of the order in which pdftotext reports
    // the characters.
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
    // The tests of this class start from a postcard, 100 x 148 mm, with the vertical layout.
    void SetUp() override
    {
        PostcardPdfTest::SetUp();
        Format(0).paper = {100, 148};
        Format(0).layout = SheetLayout::Vertical;
    }
};

TEST_F(VerticalSideTest, EachPostalDigitStandsInsideItsBox)
{
    // Asks for boxes explicitly; with the automatic setting a postcard gets the sender's code as
    // plain digits instead.
    Format(0).senderCode = SenderCode::Boxes;
    const PostalBoxes boxes = AddresseeBoxes(100);
    const PostalBoxes sender = SenderBoxes({100, 148});
    std::vector<PdfWord> top, bottom;
    for (const PdfWord& word : PdfWords(Print(kYamada))) {
        // The two rows are told apart by height alone: the addressee's digits end above 25 mm, the
        // sender's begin no more than 1 mm above their boxes.
        if (word.yMax < 25) top.push_back(word);
        if (word.yMin > sender.top - 1) bottom.push_back(word);
    }
    // Sorted from left to right, so that digit i can be compared with box i.
    for (auto* row : {&top, &bottom})
        std::sort(row->begin(), row->end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    // The hyphen of 100-0001 has no box and is not printed, which leaves seven digits.
    ASSERT_EQ(Joined(top), "1000001");
    ASSERT_EQ(Joined(bottom), "7654321");
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_TRUE(Inside(top[i], boxes.left[i], boxes.top, boxes.width, boxes.height))
            << i << ": " << top[i].xMin;
        EXPECT_TRUE(Inside(bottom[i], sender.left[i], sender.top, sender.width, sender.height)) << i;
    }
    // The standard's boxes: 12 mm from the top, the last one 8 mm from the right edge.
    EXPECT_NEAR(boxes.top, 12.0, 1e-9);
    // 100 mm of card less 8 mm gives 92.
    EXPECT_NEAR(boxes.left[6] + boxes.width, 92.0, 1e-9);
    EXPECT_NEAR(boxes.left[0], 44.3, 1e-9);
}

TEST_F(VerticalSideTest, TheAddressRunsDownColumnsFromTheRightInVerticalForms)
{
    const std::vector<PdfWord> words = PdfWords(Print(kYamada));
    // The band reaches 2 mm to each side, 85 to 89 mm, while the second column's is 77.2 to 81.2
    // mm, so no character can be counted in both.
    const std::vector<PdfWord> first = Column(words, 87, 2);
    EXPECT_EQ(Joined(first), "東京都千代田区千代田一－一");
    // The first two characters set the step that the rest of the column must keep.
    const double step = first.at(1).yMin - first.at(0).yMin;
    EXPECT_GT(step, 4.0);
    for (size_t i = 1; i < first.size(); ++i) {
        // A turned character's box may lie a little off its cell.
        EXPECT_NEAR(CentreX(first[i]), CentreX(first[0]), kTolerance) << "one column";
        EXPECT_NEAR(first[i].yMin - first[i - 1].yMin, step, kTolerance) << "straight down";
    }
    // The next column lies 7.8 mm to the left, one and a half times the 5.2 mm cell. The digits of
    // ２０３ come out as 二〇三, just as 1-1 became 一－一 in the first column.
    const std::vector<PdfWord> second = Column(words, 87 - 7.8, 2);
    EXPECT_EQ(Joined(second), "皇居前ビル二〇三");
    EXPECT_GT(second.front().yMin, first.front().yMin) << "the second column starts lower";
}

TEST_F(VerticalSideTest, TheNameIsCentredAndLargerThanTheAddress)
{
    // The honorific code "S" prints 先生 after the name, and the postal code is given without its
    // hyphen.
    const std::vector<PdfWord> words = PdfWords(Print({"S", "鈴木一郎", "1000001", "東京都千代田区"}));
    // The name is looked for around 50 mm, the middle of the 100 mm card.
    const std::vector<PdfWord> name = Column(words, 50, 3);
    ASSERT_EQ(Joined(name), "鈴木一郎先生");
    const std::vector<PdfWord> address = Column(words, 87, 2);
    ASSERT_FALSE(address.empty());
    for (const PdfWord& c : name) {
        EXPECT_NEAR(CentreX(c), 50, 0.3);
        EXPECT_GT(c.Height(), 1.5 * address[0].Height());
    }
    std::vector<PdfWord> senderName = Column(words, 27, 2);
    // The sender's postal code runs across the foot of the card and its digits can fall within
    // this band of x. They are dropped by height, with the same limit as in the test of the boxes.
    std::erase_if(senderName, [](const PdfWord& word) {
        return word.yMin > SenderBoxes({100, 148}).top - 1;
    });
    EXPECT_EQ(Joined(senderName), "見本太郎");
    EXPECT_LT(senderName.at(0).Height(), address[0].Height()) << "the sender is smaller";
}

TEST_F(VerticalSideTest, TheFineAdjustmentMovesTheWholeSide)
{
    // The same address is printed twice, so the words come in the same order and can be compared
    // one by one. Postal digits and sender are among them and must move by the same amount as the
    // address.
    const std::vector<PdfWord> before = PdfWords(Print(kYamada));
    Format(0).adjustX = 1.5;
    // A negative value moves the print up.
    Format(0).adjustY = -2;
    const std::vector<PdfWord> after = PdfWords(Print(kYamada));
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].text, before[i].text);
        EXPECT_NEAR(after[i].xMin - before[i].xMin, 1.5, 0.05);
        EXPECT_NEAR(after[i].yMin - before[i].yMin, -2, 0.05);
    }
}

TEST_F(VerticalSideTest, TheCardsOwnBoxesAreNotPrintedAndTheSendersBoxesAre)
{
    // The addressee's boxes are the card's: none of their red is printed, whatever the sender's.
    for (const SenderCode code : {SenderCode::Automatic, SenderCode::Boxes}) {
        Format(0).senderCode = code;
        const std::string file = Print(kYamada);
        // The area searched, 40 to 100 mm across and 10 to 22 mm down, is larger than the row of
        // boxes, so a frame slightly out of place would be found too.
        EXPECT_EQ(RedPixels(file, 1, 40, 10, 60, 12), 0)
            << "the boxes 12 mm from the top, 44.3 to 92 mm across";
        // The area from 5 to 41 mm across and 127 to 135 mm down leaves a margin around the
        // sender's boxes.
        const int senderRed = RedPixels(file, 1, 5, 127, 36, 8);
        if (code == SenderCode::Boxes)
            EXPECT_GT(senderRed, 100) << "the sender's own boxes, 6 to 39.4 mm across, 128 mm down";
        else
            EXPECT_EQ(senderRed, 0) << "a postcard has none";
    }
}

TEST_F(VerticalSideTest, AJointNamePrintsTwoNamesWithTwoHonorificsAndTheSendersCodeAsDigits)
{
    // The full-width blank parts the family name from the given names, and ・ parts the given names
    // from each other.
    const std::vector<PdfWord> words =
        PdfWords(Print({"", "鈴木　一郎・恵子", "1000001", "東京都千代田区千代田1-1"}));
    // Finds the words that consist of exactly this text, which for upright vertical text means
    // single characters.
    const auto all = [&](const std::string& text) {
        std::vector<PdfWord> found;
        for (const PdfWord& word : words)
            if (word.text == text) found.push_back(word);
        return found;
    };
    const std::vector<PdfWord> honorifics = all("様"), family = all("鈴");
    ASSERT_EQ(honorifics.size(), 2u);
    ASSERT_EQ(family.size(), 1u) << "the family name once";
    EXPECT_NEAR(honorifics[0].yMin, honorifics[1].yMin, kTolerance) << "the honorifics in one line";
    // 一 also comes from the numbers in the addresses, so only the count of 恵 is fixed.
    const std::vector<PdfWord> first = all("一"), second = all("恵");
    ASSERT_EQ(second.size(), 1u);
    ASSERT_FALSE(first.empty());
    const PdfWord& ichi =
        *std::find_if(first.begin(), first.end(), [](const PdfWord& w) { return w.yMin > 40; });
    EXPECT_NEAR(ichi.yMin, second[0].yMin, kTolerance) << "both given names begin in one line";
    // Columns 1.3 cells of 9 mm apart, the first under the family name.
    EXPECT_NEAR(CentreX(ichi) - CentreX(second[0]), 1.3 * 9, kTolerance);
    EXPECT_NEAR(CentreX(ichi), CentreX(family[0]), kTolerance);
    EXPECT_GT(ichi.Height(), 8.5);

    // The sender's code as plain digits after 〒, across, at the lower left.
    const auto code = std::find_if(words.begin(), words.end(),
                                   [](const PdfWord& w) { return w.text.find("765") != std::string::npos; });
    ASSERT_NE(code, words.end());
    EXPECT_NE(code->text.find("765-4321"), std::string::npos);
    // Digits set one under another would make a word higher than it is wide.
    EXPECT_GT(code->Width(), 3 * code->Height()) << "across, not down";
    EXPECT_NEAR(code->yMax, 128 + (6 + 3.6) / 2, 0.8);
}

// What pdftotext reads back of the vertical rules: a word on its side runs down the column,
// two digits share a cell, small kana stand higher, and the cells around a dash are as high as
// the rest, so that the gaps around it are even.
TEST_F(VerticalSideTest, TheVerticalRulesReadBackFromThePdf)
{
    // With this setting 12 shares one cell and single digits become full-width; the other tests
    // leave the setting alone and get kanji numerals.
    Format(0).numbers = VerticalNumbers::Across;
    const std::vector<PdfWord> words = PdfWords(Print({"", "山田", "", "霞ヶ関12-1-1 Thunderbird8F"}));
    // The characters are, by index, 霞 0, ヶ 1, 関 2, 12 at 3, and then dashes and digits in turn
    // from 4 on. The checks below rely on these places.
    const std::vector<PdfWord> first = Column(words, 87, 3);
    ASSERT_EQ(Joined(first), "霞ヶ関12－１－１");
    // The height of a plain kanji is the cell size, and the offsets below are measured in it. With
    // 5.2 mm, ヶ overlaps the cell above by 0.52 mm and stands about 0.42 mm to the right.
    const double size = first[0].Height();
    EXPECT_NEAR(size, 5.2, 0.1);
    // っ and ヶ: a tenth of an em higher and a twelfth to the right of their cells.
    EXPECT_NEAR(first[1].yMin - first[0].yMax, -0.1 * size, 0.1);
    EXPECT_NEAR(first[1].xMin - first[0].xMin, 0.08 * size, 0.1);
    // 12 across one cell.
    EXPECT_NEAR(first[3].Height(), size, 0.1);
    // Two digits side by side must not be wider than the cell.
    EXPECT_LE(first[3].Width(), size + 0.1);
    EXPECT_NEAR(first[3].yMin, first[2].yMax, 0.15);
    // From 12 on, each cell begins where the one before ends, turned dashes and upright
    // digits alike.
    for (size_t i = 4; i < first.size(); ++i) {
        EXPECT_NEAR(first[i].yMin, first[i - 1].yMax, 0.15)
            << first[i].text << " after " << first[i - 1].text;
        EXPECT_NEAR(CentreX(first[i]), CentreX(first[0]), 0.15) << first[i].text;
    }

    const std::vector<PdfWord> second = Column(words, 87 - 7.8, 3);
    ASSERT_EQ(Joined(second), "Thunderbird８Ｆ") << "a single digit upright and full-width";
    // The turned letters come back as one word, so its height is its length down the column: 11
    // letters of half a cell, 11 * 0.5 * 5.2 = 28.6 mm. Its width is one cell.
    const PdfWord& word = second[0];
    EXPECT_NEAR(word.Height(), 11 * 0.5 * size, 0.3) << "on its side, half a cell a letter";
    EXPECT_NEAR(word.Width(), size, 0.3);
}

// The ink of "一－二－三" down the address column (87 mm across, from 28 mm down, in cells
// of 5.2 mm), in eight runs: 一, the dash, the two strokes of 二, the dash, the three of 三.
TEST_F(VerticalSideTest, TheGapsAroundEachDashAreEven)
{
    // Two typefaces, since the ink of a character sits differently in its cell from one font to
    // another.
    for (const char* font : {"IPAMincho", "IPAGothic"}) {
        Format(0).font = font;
        const std::string file = Print({"", "山田", "", "1-2-3"});
        // The band is 84.5 to 89.5 mm across and 27 to 55 mm down: five cells from 28 mm end at 54
        // mm, with 1 mm to spare above and below.
        const std::vector<InkRun> runs = InkRuns(file, 1, 87 - 2.5, 27, 5, 5.2 * 5 + 2);
        // Must stop the test on failure, because the gaps below index the runs up to number 5.
        ASSERT_EQ(runs.size(), 8u) << font;
        // The blank between a run and the next one. Run 1 is the first dash, with gaps 0 and 1
        // around it; run 4 is the second dash, with gaps 3 and 4.
        const auto gap = [&](size_t upper) { return runs[upper + 1].top - runs[upper].bottom; };
        EXPECT_NEAR(gap(0), gap(1), 0.2) << font << ": around the first dash";
        EXPECT_NEAR(gap(3), gap(4), 0.25) << font << ": around the second dash";
        // A dash left lying across would be a thin stroke and still give one run, so its length is
        // checked as well.
        EXPECT_GT(runs[1].bottom - runs[1].top, 3) << "the dash runs down the column";
    }
}

TEST_F(PostcardPdfTest, OnAnEnvelopeTheSenderIsPrintedOnASecondPage)
{
    Format(0).paper = {120, 235};
    Format(0).layout = SheetLayout::Vertical;
    const std::string file = Print(kYamada);
    ASSERT_EQ(PdfPageSizes(file).size(), 2u);
    int frontSender = 0, backSender = 0;
    for (const PdfWord& word : PdfWords(file)) {
        // One character each from the sender's address, name and postal code. None of them occurs
        // in what is printed for the addressee, and each occurs once in the sender's data, hence
        // three on the back.
        const bool sender = word.text == "若" || word.text == "見" || word.text == "7";
        if (sender) (word.page == 1 ? frontSender : backSender) += 1;
        // Half of the 120 mm width.
        if (word.page == 2) EXPECT_LT(word.xMax, 60 + kTolerance) << word.text << ": left of the centre line";
    }
    EXPECT_EQ(frontSender, 0);
    EXPECT_EQ(backSender, 3);
}

TEST_F(PostcardPdfTest, TheTextLayoutPutsAJointNamesHonorificsInOneColumn)
{
    world.state.print.SingleSheetFormats[0] = {"ﾊｶﾞｷ 148 X 100", 10, 3, 5};
    std::vector<PdfWord> name;
    // Picks out four words: 一郎, 様, 恵美子, 様. 一郎 is searched as a part, so that a word still joined
    // to the family name is kept and then reported by the check of its text.
    for (const PdfWord& word : PdfWords(Print({"", "鈴木　一郎・恵美子", "100-0001", "東京都"})))
        if (word.text == "様" || word.text == "恵美子" || word.text.find("一郎") != std::string::npos)
            name.push_back(word);
    ASSERT_EQ(name.size(), 4u);
    constexpr double kColumn = 10.5 / 2 * 25.4 / 72, kLine = 25.4 / 6;
    EXPECT_NEAR(name[1].xMin, name[3].xMin, 0.2) << "様 under 様";
    ASSERT_EQ(name[0].text, "一郎") << "pdftotext parts it from 鈴木 at the full-width blank";
    // 一郎 takes 4 columns, the padding 2 and the blank before 様 one more: 7 columns or about 13 mm.
    EXPECT_NEAR(name[1].xMin - name[0].xMin, 7 * kColumn, 0.2)
        << "一郎, two blanks to the width of 恵美子, and one";
    EXPECT_NEAR(name[2].xMin, name[0].xMin, 0.2) << "恵美子 under 一郎";
    EXPECT_NEAR(name[2].yMax - name[0].yMax, kLine, 0.1) << "on the next line";
}

TEST_F(PostcardPdfTest, TheTextLayoutPrintsItsLinesAsBeforeOnA4)
{
    // The paper is left as it is by default, which the size checks below expect to be A4.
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
    // The 10 is the column set in the format above, counted inside the 5 mm margin.
    EXPECT_NEAR(words[0].xMin, 5 + 10 * kColumn, 0.2);
    EXPECT_NEAR(words[4].xMin - words[3].xMin, 9 * kColumn, 0.2) << "山田太郎 様: eight bytes and a blank";
}

TEST_F(VerticalSideTest, ThePreviewShowsThePagesAPrintWouldMake)
{
    // Stays at -1 if the timer's code does not get as far as counting, which differs from a
    // preview with no pages.
    int pages = -1;
    QString title;
    // Queued before Preview is called, because the dialog is modal: the code runs from the
    // dialog's own event loop and closes it with reject.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        auto* view = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(view, nullptr);
        // Has the preview generate its pages anew, so that the count after it is up to date.
        view->updatePreview();
        pages = view->pageCount();
        dialog->reject();
    });
    printer.Preview("印刷プレビュー", [this](TextPrinter& shown) {
        // The world's other parts are shared, but the printer in this platform is the one handed
        // in by the preview. Printing through the fixture's own context would bypass the preview.
        Platform previewPlatform{world.clock,     world.random, world.voice, world.dialogs,
                                 world.clipboard, world.help,   shown};
        Context preview{world.state, world.stage, previewPlatform};
        PrintSingleSheet(preview, kYamada);
        // Two postcards of one page each, so that the preview must show 2 pages.
        PrintSingleSheet(preview, kYamada);
    });
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(title.toStdString(), "印刷プレビュー");
    QCoreApplication::processEvents();
    // The fixture's printer has had no real job in this test, so any name here would come from the
    // preview.
    EXPECT_TRUE(printer.LastPdfFile().empty()) << "a preview writes no file";
}

}  // namespace
