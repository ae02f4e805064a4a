#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "platform/qt_print/qt_text_printer.h"
#include "tests/windows/address_window_fixture.h"
#include "windows/address_list_selection_window.h"

namespace {

// The address book printing to PDF files through the real printer, as when no printer is
// installed.
class LabelPdfTest : public AddressPdfTest {
protected:
    static int PdfFiles()
    {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            if (entry.path().extension() == ".pdf") ++count;
        return count;
    }
};

}  // namespace

TEST_F(LabelPdfTest, OneLabelPrintOfAFewRecordsIsOneFileAndOneNotice)
{
    // Three labels across, two rows to a sheet: eight records fill one sheet and start a second.
    world.state.print.LabelLayout = {70, 0, 0, 20, 1, 2, 3, 2, 0, 0};
    WriteBytes("JYUSHO.DAT", FixtureBytes({"a", "b", "c", "d", "e", "f", "g", "h"}));
    window = std::make_unique<AddressBookWindow>(context);
    AddressListSelectionWindow selection(context, *window);
    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(selection, "Command3")->click();
    // The PDF is finished once control is back in the event loop; one more round of events
    // lets any further file that was pending be finished too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notices.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(PdfFiles(), 1);
    EXPECT_EQ(notices.size(), 1u);
}
