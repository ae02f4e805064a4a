/*
 * Prints one line through a LazyTextPrinter where no printer is installed, then expects a message
 * box and exactly one PDF file in the working directory.
 */
#include "platform/qt/lazy_text_printer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinterInfo>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <regex>

#include "tests/support/test_world.h"

namespace {

using LazyTextPrinterTest = TempDirTest;

TEST_F(LazyTextPrinterTest, ThePrintingModuleIsLoadedAtTheFirstJobAndPrints)
{
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed here";
    LazyTextPrinter printer;
    printer.PrintLine(2, "印刷の部品のテスト");
    printer.EndJob();
    // The job went to a PDF file here; the box that says where is closed as soon as it shows.
    std::string told;
    // Fires inside processEvents below. The text stays empty if no modal widget is up by then, and
    // "other" marks one without the label of a Qt message box.
    QTimer::singleShot(0, [&told] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            told = box->findChild<QWidget*>("qt_msgbox_label") ? "shown" : "other";
            box->close();
        }
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(told, "shown");
    int files = 0;
    // The optional number at the end of the pattern also accepts a name with a counter after the
    // time.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (std::regex_match(entry.path().filename().string(), std::regex(R"(TOMOKA-\d{8}-\d{6}(-\d+)?\.pdf)")))
            ++files;
    EXPECT_EQ(files, 1);
}

}  // namespace
