#pragma once

#include "platform/qt_print/qt_text_printer.h"
#include "tests/support/test_world.h"

// A test world whose printing goes through the real printer into PDF files in the test's
// directory, without notices.
class PdfPrinterTest : public WorldTest {
protected:
    QtTextPrinter printer;
    Platform platform{world.clock,     world.random, world.voice, world.dialogs,
                      world.clipboard, world.help,   printer};
    Context context{world.state, world.stage, platform};

    void SetUp() override
    {
        WorldTest::SetUp();
        printer.SetPdfOnly(true);
        printer.SetNotice([](const std::string&) {});
    }
};
