#pragma once

#include <string>

#include "platform/qt_print/qt_text_printer.h"
#include "tests/support/test_world.h"

// The benchmarks' printing set-up: a test world whose platform prints through the real Qt
// printer, to PDF files only and without telling where each one went.
struct PdfWorld {
    PdfWorld()
    {
        printer.SetPdfOnly(true);
        printer.SetNotice([](const std::string&) {});
    }
    TestWorld world;
    QtTextPrinter printer;
    Platform platform{world.clock,     world.random, world.voice, world.dialogs,
                      world.clipboard, world.help,   printer};
    Context context{world.state, world.stage, platform};
};
