// The windows the address book opens for a while cannot be pulled away from under a batch job.
#include "windows/window_lifetime.h"

#include <QAction>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "tests/windows/address_window_fixture.h"
#include "tests/windows/modal_script.h"
#include "windows/address_conversion_window.h"

namespace {

using WindowLifetimeTest = AddressWindowTest;

TEST_F(WindowLifetimeTest, ClosingTheAddressBookWindowsWhileAnImportRunsWaitsForItsEnd)
{
    std::string csv;
    for (int i = 0; i < 30000; ++i) csv += ",,name" + std::to_string(i) + "\r\n";
    WriteBytes("IN.CSV", csv);
    Open("");
    // As the main window opens it: a window that deletes itself when it is closed.
    AddressBookWindow* book = window.release();
    book->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<AddressBookWindow> alive = book;
    book->show();

    world.dialogs.answers = {DialogAnswer::Ok};
    bool conversionStayed = false;
    ModalScript<AddressConversionWindow> script({[&](AddressConversionWindow& conversion) {
        FindWidget<QLineEdit>(conversion, "Text1")->setText("IN.CSV");
        // Both windows are asked to close as soon as the import lets events through (a window
        // manager or a script can do so whatever is modal).
        QTimer::singleShot(0, book, [book] { book->close(); });
        QTimer::singleShot(0, &conversion, [&conversion] { conversion.close(); });
        FindWidget<QPushButton>(conversion, "Command2")->click();
        conversionStayed = conversion.isVisible();
        FindWidget<QPushButton>(conversion, "Command1")->click();
    }});
    FindWidget<QAction>(*book, "HENKAN")->trigger();
    ASSERT_TRUE(script.Done());
    EXPECT_TRUE(conversionStayed);
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(book->isVisible());
    EXPECT_EQ(book->Book().File().RecordCount(), 30000);
    EXPECT_EQ(NameOf(book->Book().File(), 30000), "name29999");

    // Once the batch and its window are done, the address book closes as ever.
    book->close();
    EXPECT_TRUE(QTest::qWaitFor([&alive] { return alive.isNull(); }));
}

}  // namespace
