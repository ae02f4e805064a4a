#include "platform/qt_print/qt_text_printer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <regex>

#include "printing/label_sheet.h"
#include "tests/platform/pdf_printer_test.h"

namespace {

// Pages of a PDF file: its page objects, not the page tree ("/Type /Pages").
int CountPdfPages(const std::string& bytes)
{
    static const std::regex page(R"(/Type\s*/Page(?![a-zA-Z]))");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), {}));
}

// The PDF printer's test world, keeping the notices it gives.
class QtTextPrinterTest : public PdfPrinterTest {
protected:
    std::vector<std::string> notices;

    void SetUp() override
    {
        PdfPrinterTest::SetUp();
        printer.SetNotice([this](const std::string& text) { notices.push_back(text); });
    }
};

TEST_F(QtTextPrinterTest, TheSheetsOfOneActionGoToOneDatedPdfFileEachFromANewPage)
{
    // Three labels across, rows of eight lines, ten rows to a sheet: 82 lines, two A4 pages.
    world.state.print.LabelLayout = {80, 2, 2, 24, 1, 10, 3, 2, 0, 0};
    ResetLabelBuffers(context);
    for (int i = 0; i < 34; ++i)
        AddLabel(context,
                 {"", "山田太郎" + std::to_string(i), "100-0001", "東京都千代田区 丸の内1-1-1 ビル"});
    FlushLabels(context);
    EXPECT_TRUE(notices.empty()) << "the file is finished when control returns to the event loop";
    QCoreApplication::processEvents();
    ASSERT_EQ(notices.size(), 1u);
    const std::string file = printer.LastPdfFile();
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(std::filesystem::path(file).parent_path(), std::filesystem::current_path());
    EXPECT_TRUE(std::regex_match(std::filesystem::path(file).filename().string(),
                                 std::regex(R"(TOMOKA-\d{8}-\d{6}(-\d+)?\.pdf)")))
        << file;
    EXPECT_EQ(CountPdfPages(ReadBytes(file)), 3) << "two pages for the first sheet, a new one for the second";
    EXPECT_NE(notices[0].find(file), std::string::npos) << "the user is told where the file went";

    // The next action makes a file of its own.
    AddLabel(context, {"", "鈴木", "", ""});
    FlushLabels(context);
    QCoreApplication::processEvents();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(printer.LastPdfFile(), file);
    EXPECT_EQ(CountPdfPages(ReadBytes(printer.LastPdfFile())), 1);
}

TEST_F(QtTextPrinterTest, AJobStillOpenKeepsItsDocumentUntilItEnds)
{
    world.state.print.LabelLayout = {80, 0, 0, 24, 1, 10, 1, 0, 0, 0};
    ResetLabelBuffers(context);
    printer.PrintLine(0, "葉書");
    printer.EndJob();
    AddLabel(context, {"", "山田", "", ""});  // one row of a sheet of ten: the job stays open
    QCoreApplication::processEvents();
    EXPECT_TRUE(notices.empty());
    FlushLabels(context);
    printer.FinishPdf();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(CountPdfPages(ReadBytes(printer.LastPdfFile())), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(notices.size(), 1u) << "a queued finish after that has nothing to do";
}

TEST_F(QtTextPrinterTest, APendingDocumentIsFinishedWhenThePrinterGoes)
{
    std::string file;
    {
        QtTextPrinter leaving;
        leaving.SetPdfOnly(true);
        leaving.SetNotice([&](const std::string& text) { notices.push_back(text); });
        leaving.PrintLine(2, "山田太郎 様");
        leaving.EndJob();
    }
    ASSERT_EQ(notices.size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_EQ(notices.size(), 1u);
    int pdfFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
        if (entry.path().extension() == ".pdf")
            pdfFiles += CountPdfPages(ReadBytes(entry.path().string())) == 1;
    EXPECT_EQ(pdfFiles, 1);
}

TEST_F(QtTextPrinterTest, EndingAJobWithoutLinesWritesNothing)
{
    printer.EndJob();
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));
}

}  // namespace
