#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "platform/qt_print/qt_text_printer.h"
#include "tests/address/address_fixture.h"
#include "tests/support/find_widget.h"
#include "tests/support/test_world.h"
#include "windows/address_book_window.h"

// An address book window over a small JYUSHO.DAT in the test's directory.
class AddressWindowTest : public WorldTest {
protected:
    void Open(const std::string& fileBytes)
    {
        WriteBytes("JYUSHO.DAT", fileBytes);
        window = std::make_unique<AddressBookWindow>(world.context);
    }
    QString box(const char* name) const { return FindWidget<QLineEdit>(*window, name)->text(); }
    void click(const char* name) const { FindWidget<QPushButton>(*window, name)->click(); }
    std::vector<std::string> messageTexts() const { return world.dialogs.Texts(); }

    std::unique_ptr<AddressBookWindow> window;
};

// The same, printing through the real printer into PDF files in the test's directory, as when
// no printer is installed; notices gets what the user is told about them.
class AddressPdfTest : public AddressWindowTest {
protected:
    void SetUp() override
    {
        AddressWindowTest::SetUp();
        printer.SetPdfOnly(true);
        printer.SetNotice([this](const std::string& text) { notices.push_back(text); });
    }
    void OpenPrinting(const std::string& fileBytes)
    {
        WriteBytes("JYUSHO.DAT", fileBytes);
        window = std::make_unique<AddressBookWindow>(context);
    }

    QtTextPrinter printer;
    Platform platform{world.clock,     world.random, world.voice, world.dialogs,
                      world.clipboard, world.help,   printer};
    Context context{world.state, world.stage, platform};
    std::vector<std::string> notices;
};
