#include "platform/qt/qt_text_printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "printing/label_sheet.h"
#include "tests/support/test_world.h"

namespace {

// Pages of a PDF file: its page objects, not the page tree ("/Type /Pages").
int CountPdfPages(const std::string& bytes)
{
    static const std::regex page(R"(/Type\s*/Page(?![a-zA-Z]))");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), {}));
}

class QtTextPrinterTest : public WorldTest {
protected:
    QtTextPrinter printer;
    Platform platform{world.clock,     world.random, world.voice, world.dialogs,
                      world.clipboard, world.help,   printer};
    Context context{world.state, world.stage, platform};
    std::vector<std::string> notices;

    void SetUp() override
    {
        WorldTest::SetUp();
        printer.SetPdfOnly(true);
        printer.SetNotice([this](const std::string& text) { notices.push_back(text); });
    }
};

TEST_F(QtTextPrinterTest, LabelSheetsGoToDatedPdfFilesWithANewPageWhenAPageIsFull)
{
    // Three labels across, rows of eight lines, ten rows to a sheet: 82 lines, two A4 pages.
    world.state.print.LabelLayout = {80, 2, 2, 24, 1, 10, 3, 2, 0, 0};
    ResetLabelBuffers(context);
    for (int i = 0; i < 34; ++i)
        AddLabel(context,
                 {"", "山田太郎" + std::to_string(i), "100-0001", "東京都千代田区 丸の内1-1-1 ビル"});
    ASSERT_EQ(notices.size(), 1u) << "the tenth row ends the sheet";
    const std::string firstSheet = printer.LastPdfFile();
    FlushLabels(context);
    ASSERT_EQ(notices.size(), 2u);
    const std::string secondSheet = printer.LastPdfFile();

    ASSERT_NE(firstSheet, secondSheet);
    for (const std::string& file : {firstSheet, secondSheet}) {
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_EQ(std::filesystem::path(file).parent_path(), std::filesystem::current_path());
        EXPECT_TRUE(std::regex_match(std::filesystem::path(file).filename().string(),
                                     std::regex(R"(TOMOKA-\d{8}-\d{6}(-\d+)?\.pdf)")))
            << file;
    }
    EXPECT_EQ(CountPdfPages(ReadBytes(firstSheet)), 2);
    EXPECT_EQ(CountPdfPages(ReadBytes(secondSheet)), 1);
    EXPECT_NE(notices[1].find(secondSheet), std::string::npos) << "the user is told where the file went";
}

TEST_F(QtTextPrinterTest, EndingAJobWithoutLinesWritesNothing)
{
    printer.EndJob();
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));
}

}  // namespace
