// Label sheets in millimetres printed to PDF through the real printer and read back with
// poppler: every label's text inside its rectangle on each common sheet, the start at label
// N, long lines set smaller, and the cell layout's lines as before.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "printing/label_products.h"
#include "printing/label_sheet.h"
#include "printing/millimetre_labels.h"
#include "tests/platform/pdf_printer_test.h"
#include "tests/platform/pdf_reading.h"

namespace {

// Slack allowed on each side of a rectangle, so that rounding in the PDF does not push a word out
// of its own label.
constexpr double kTolerance = 0.3;  // mm

class LabelSheetPdfTest : public PdfPrinterTest {
protected:
    // The base class goes first and sets the printer to write PDF files. Millimetre labels are
    // then the default here, and the cell layout test switches them off again for itself.
    void SetUp() override
    {
        PdfPrinterTest::SetUp();
        world.state.print.paper.labelsInMillimetres = true;
    }

    // Prints labels for the addresses and returns the words of the PDF file.
    std::vector<PdfWord> Print(const std::vector<AddressToPrint>& addresses)
    {
        // The addresses are queued before the one flush, so that they share a sheet as long as
        // they fit. Pending events are processed before the file is read back.
        for (const AddressToPrint& address : addresses) AddLabel(context, address);
        FlushLabels(context);
        QCoreApplication::processEvents();
        return PdfWords(printer.LastPdfFile());
    }
};

// The number in the name tells which address landed on a label. The postal code takes just its
// last digit, so it keeps its length: 12 gives 山田太郎12 and 100-0002.
AddressToPrint Numbered(int i)
{
    return {"", "山田太郎" + std::to_string(i), "100-000" + std::to_string(i % 10),
            "東京都千代田区千代田1-" + std::to_string(i) + " 皇居前ビル２０３"};
}

// The label whose rectangle holds the word, or -1. Label n has its corner n % columns pitches
// across and n / columns pitches down from the first label's.
int LabelHolding(const MillimetreSheet& sheet, const PdfWord& word)
{
    // Positions count from 0 along each row. With 4 columns, position 6 is column 6 % 4 = 2 of row
    // 6 / 4 = 1.
    for (int position = 0; position < sheet.columns * sheet.rows; ++position) {
        const double x = sheet.left + (position % sheet.columns) * sheet.pitchX;
        const double y = sheet.top + (position / sheet.columns) * sheet.pitchY;
        // Both ends of the word must lie in the same widened rectangle. A word that runs over into
        // the next label or the gap between two therefore matches none and gives -1.
        if (word.xMin >= x - kTolerance && word.xMax <= x + sheet.labelWidth + kTolerance &&
            word.yMin >= y - kTolerance && word.yMax <= y + sheet.labelHeight + kTolerance)
            return position;
    }
    return -1;
}

TEST_F(LabelSheetPdfTest, EveryLabelsTextLiesInsideItsRectangleOnEachCommonSheet)
{
    for (const MillimetreSheet& sheet : LabelProducts()) {
        world.state.print.paper.labelSheet = sheet;
        // Exactly as many addresses as the sheet has labels: one fewer would leave a label
        // untested, one more would need a second page.
        const int count = sheet.columns * sheet.rows;
        std::vector<AddressToPrint> addresses;
        for (int i = 0; i < count; ++i) addresses.push_back(Numbered(i));
        const std::vector<PdfWord> words = Print(addresses);
        const auto sizes = PdfPageSizes(printer.LastPdfFile());
        // LabelHolding ignores the page number, so the positions below mean something only when
        // there is a single page.
        ASSERT_EQ(sizes.size(), 1u) << sheet.name;
        EXPECT_NEAR(sizes[0].width, 210, 0.5);
        std::vector<int> namesSeen(static_cast<size_t>(count), 0);
        for (const PdfWord& word : words) {
            const int position = LabelHolding(sheet, word);
            ASSERT_GE(position, 0) << sheet.name << ": " << word.text << " at " << word.xMin << ","
                                   << word.yMin;
            // The name carries the index of its address, which must equal the position found from
            // the coordinates. This checks the order of the labels as well as their place.
            if (word.text.starts_with("山田太郎")) {
                EXPECT_EQ(word.text, "山田太郎" + std::to_string(position)) << sheet.name << ": label order";
                ++namesSeen[static_cast<size_t>(position)];
            }
        }
        // Counts the labels with exactly one name, so both a missing name (0) and a doubled one
        // (2) make the total fall short.
        EXPECT_EQ(std::count(namesSeen.begin(), namesSeen.end(), 1), count) << sheet.name;
    }
}

TEST_F(LabelSheetPdfTest, PrintingStartsAfterTheLabelsAlreadyUsedAndLongLinesAreSetSmaller)
{
    const MillimetreSheet sheet = LabelProducts()[4];  // 44 small labels
    world.state.print.paper.labelSheet = sheet;
    // The answer waiting for AskUsedLabels: five labels are gone, so printing starts at the sixth,
    // which is position 5.
    world.dialogs.inputs = {"5"};
    AskUsedLabels(context);
    const std::string longName(30, 'W');  // far wider than a 48 mm label at the usual size
    const std::vector<PdfWord> words = Print({Numbered(0), {"", longName, "", std::string(60, 'A')}});
    std::vector<int> labels;
    for (const PdfWord& word : words) {
        labels.push_back(LabelHolding(sheet, word));
        // Positions count from 0, so the used labels 1 to 5 are positions 0 to 4. A word outside
        // every label gives -1 and fails here too.
        EXPECT_GE(labels.back(), 5) << word.text << ": labels 1 to 5 are used";
    }
    EXPECT_NE(std::find(labels.begin(), labels.end(), 6), labels.end()) << "the second label is the seventh";
    // Searched by its first letters and compared in full afterwards, so a shortened name is
    // reported as cut and not as missing.
    const auto longWord =
        std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text.starts_with("WWW"); });
    ASSERT_NE(longWord, words.end());
    EXPECT_EQ(longWord->text, longName) << "never cut";
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "様"; }));
    // The pieces are joined in the order pdftotext gives them; a letter lost or repeated at a line
    // break would change the count of 60.
    std::string address;
    for (const PdfWord& word : words)
        if (word.text.starts_with("A")) address += word.text;
    EXPECT_EQ(address, std::string(60, 'A')) << "the address in three lines, never cut";
    // The one prompt is the question about used labels; printing the long lines asked nothing
    // more.
    ASSERT_EQ(world.dialogs.prompts.size(), 1u);
}

// 4 x 11 labels of 48.3 x 25.4 mm from 8.4, 8.8 mm: the first label ends at 56.7, 34.2 mm.
TEST_F(LabelSheetPdfTest, ALongLineIsSetSmallerInsideItsLabelAndAJointNameIsOneLine)
{
    world.state.print.paper.labelSheet = {"", {210, 297}, 4, 11, 48.3, 25.4, 8.4, 8.8, 48.3, 25.4, 2};
    const std::vector<PdfWord> words =
        Print({{"", "長谷川　一郎・恵美子・健太郎", "100-0001",
                "東京都千代田区千代田一丁目一番一号 皇居前ビルディング東館二十三階受付センター気付"}});
    ASSERT_FALSE(words.empty());
    double codeHeight = 0, lastLine = 0;
    for (const PdfWord& word : words) {
        // The text also keeps the sheet's 2 mm margin at left and right, so with the tolerance x
        // must stay between 10.1 and 55.0 mm. Vertically the label's own edges are the limit.
        EXPECT_GE(word.xMin, 8.4 + 2 - kTolerance) << word.text;
        EXPECT_LE(word.xMax, 56.7 - 2 + kTolerance) << word.text;
        EXPECT_GE(word.yMin, 8.8 - kTolerance) << word.text;
        EXPECT_LE(word.yMax, 34.2 + kTolerance) << word.text;
        if (word.text == "100-0001") codeHeight = word.Height();
        lastLine = std::max(lastLine, word.yMax);
    }
    // The name is taken as the words whose bottom edge is within 0.5 mm of the lowest one. A name
    // broken over two lines would lose its first part here and fail the comparison.
    std::string name;
    for (const PdfWord& word : words)
        if (word.yMax > lastLine - 0.5) {
            name += word.text;
            // Squeezing the letters sideways would leave their height as it was, so the height is
            // compared with that of the postal code. If the code were not found, codeHeight would
            // stay 0 and this would fail.
            EXPECT_LT(word.Height(), 0.8 * codeHeight) << word.text << ": set smaller, not only narrowed";
        }
    EXPECT_EQ(name, "長谷川一郎様恵美子様健太郎様") << "one line (pdftotext parts its words at the blanks)";
}

TEST_F(LabelSheetPdfTest, TheCellLayoutPrintsItsLinesAsBefore)
{
    world.state.print.paper.labelsInMillimetres = false;
    // The layout is set before the buffers are reset, and both come before the first label is
    // added.
    world.state.print.LabelLayout = {80, 2, 2, 24, 1, 10, 3, 2, 0, 0};
    ResetLabelBuffers(context);
    const std::vector<PdfWord> words =
        Print({{"", "山田太郎", "100-0001", "東京都千代田区"}, {"9", "鈴木商事", "105-0011", "東京都港区"}});
    const auto sizes = PdfPageSizes(printer.LastPdfFile());
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].height, 297, 0.5);
    // A column is half of 10.5 pt, about 1.85 mm, and a line is a sixth of an inch, about 4.23 mm.
    constexpr double kColumn = 10.5 / 2 * 25.4 / 72, kLine = 25.4 / 6;
    // Two empty lines at the top of the sheet, then the postal-code line.
    const std::vector<std::tuple<std::string, int, int>> expected = {
        {"100-0001", 2, 0}, {"105-0011", 2, 26}, {"東京都千代田区", 4, 0}, {"東京都港区", 4, 26},
        {"山田太郎", 8, 0}, {"様", 8, 9},        {"鈴木商事", 8, 26},      {"御中", 8, 35}};
    ASSERT_EQ(words.size(), expected.size());
    for (size_t i = 0; i < words.size(); ++i) {
        // Line and column are in character cells. The honorific stands 9 columns after the start
        // of its name: four full-width characters take 8 and a blank takes one, hence 0 and 9, 26
        // and 35.
        const auto& [text, line, column] = expected[i];
        EXPECT_EQ(words[i].text, text);
        EXPECT_NEAR(words[i].xMin, 5 + (2 + column) * kColumn, 0.2) << text;
        EXPECT_NEAR(words[i].yMax - words[0].yMax, (line - 2) * kLine, 0.1) << text;
    }
}

}  // namespace
