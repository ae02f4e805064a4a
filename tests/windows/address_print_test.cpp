#include <QAction>
#include <QScrollBar>

#include "tests/support/find_widget.h"
#include "tests/windows/address_window_fixture.h"
#include "tests/windows/modal_script.h"
#include "windows/print_settings_window.h"

namespace {

AddressFields Addressee(const std::string& name, const std::string& id = "")
{
    AddressFields fields = NamedFields(name);
    fields[AddressField::Id] = id;
    fields[AddressField::PostalCode] = "100001";
    fields[AddressField::Address] = "東京都千代田区 丸の内1-1-1";
    return fields;
}

class AddressPrintTest : public AddressWindowTest {
protected:
    void SetUp() override
    {
        AddressWindowTest::SetUp();
        // Three labels of 20 columns across with gaps of 2, ten rows to a sheet.
        world.state.print.LabelLayout = {70, 0, 1, 20, 1, 10, 3, 2, 0, 0};
        world.state.print.sender = {"105001", "東京都港区", "芝1-1", "差出 人"};
    }
    void OpenThree()
    {
        Open(RecordBytes(Addressee("山田")) + RecordBytes(Addressee("消去"), true) +
             RecordBytes(Addressee("鈴木", "9")) + RecordBytes(Addressee("佐藤", "S")));
    }
    void action(const char* name) const { FindWidget<QAction>(*window, name)->trigger(); }
    // The name line of a printed label row: margin, then the buffer.
    static const std::string& NameLine(const std::vector<std::string>& rowLines) { return rowLines[6]; }
};

}  // namespace

TEST_F(AddressPrintTest, PrintMakesTheCopiesOfTheShownAddressAndAdvances)
{
    OpenThree();
    click("Command1");
    FindWidget<QLineEdit>(*window, "Text4")->setText("山田花子");  // printed as shown, not saved
    click("Command8");
    ASSERT_EQ(world.printer.jobs.size(), 1u) << "no copies chosen counts one";
    EXPECT_EQ(world.state.print.CopiesSetting, 1);
    EXPECT_EQ(world.printer.jobs[0][5], "山田花子 様");
    EXPECT_EQ(NameOf(window->Book().File(), 1), "山田");

    world.state.print.CopiesSetting = 2;
    world.state.print.AfterPrintOption = "1";
    // Moving on from the changed name asks first; No leaves the record as stored.
    world.dialogs.answers = {DialogAnswer::No};
    click("Command8");
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"変更を保存しますか？"});
    EXPECT_EQ(world.printer.jobs.size(), 3u);
    EXPECT_EQ(box("Text1"), "3") << "the deleted record is skipped";
    EXPECT_EQ(world.printer.jobs[2][5], "山田花子 様");
    EXPECT_EQ(NameOf(window->Book().File(), 1), "山田");
    click("Command8");
    EXPECT_EQ(world.printer.jobs[4][5], "鈴木 御中");
    click("Command8");
    click("Command8");
    EXPECT_EQ(box("Text1"), "4") << "the last live record stays";
    EXPECT_EQ(world.printer.jobs.size(), 9u);
}

TEST_F(AddressPrintTest, NewYearCardSetsTheMarkAndSavesOnlyStoredRecords)
{
    OpenThree();
    click("Command1");
    FindWidget<QLineEdit>(*window, "Text5")->setText("03-1111");
    click("Command10");
    ASSERT_EQ(world.printer.jobs.size(), 1u);
    EXPECT_EQ(box("Text11"), "1");
    const AddressFields stored = DecodeRecord(*window->Book().File().ReadRecord(1));
    EXPECT_EQ(stored[AddressField::CardMark1], "1");
    EXPECT_EQ(stored[AddressField::Phone1], "03-1111") << "unsaved edits are saved with the mark";

    click("Command6");
    FindWidget<QLineEdit>(*window, "Text4")->setText("新人");
    click("Command10");
    EXPECT_EQ(world.printer.jobs.size(), 2u);
    EXPECT_EQ(box("Text11"), "1");
    EXPECT_EQ(window->Book().File().RecordCount(), 4) << "a new, unsaved record is not written";
    EXPECT_TRUE(world.dialogs.messages.empty());
}

TEST_F(AddressPrintTest, LabelsFillARowAndEndIsWhatEndsTheSheet)
{
    OpenThree();
    world.state.print.AfterPrintOption = "1";
    click("Command1");
    for (int i = 0; i < 3; ++i) click("Command13");
    EXPECT_EQ(box("Text4"), "佐藤");
    EXPECT_TRUE(world.printer.jobs.empty()) << "a row printed, the sheet still open";
    ASSERT_EQ(world.printer.current.size(), 8u);
    EXPECT_EQ(NameLine(world.printer.current), " 山田 様" + std::string(15, ' ') + "鈴木 御中" +
                                                   std::string(13, ' ') + "佐藤 先生" + std::string(15, ' '));
    click("Command13");
    click("Command4");
    ASSERT_EQ(world.printer.jobs.size(), 1u);
    EXPECT_EQ(world.printer.jobs[0].size(), 16u) << "the waiting label is printed as a second row";
}

TEST_F(AddressPrintTest, ClosingEndsTheSheetAndDropsLabelsStillWaiting)
{
    OpenThree();
    click("Command1");
    for (int i = 0; i < 4; ++i) click("Command13");
    window->close();
    ASSERT_EQ(world.printer.jobs.size(), 1u);
    EXPECT_EQ(world.printer.jobs[0].size(), 8u) << "only the full row";
    EXPECT_TRUE(world.printer.current.empty());
}

TEST_F(AddressPrintTest, SenderLabelsPrintTheSenderWithoutHonorificAndEndTheSheet)
{
    OpenThree();
    click("Command1");
    world.dialogs.inputs = {"0", "", "abc", "4.9"};
    for (int i = 0; i < 3; ++i) action("SASIDASHI");
    EXPECT_TRUE(world.printer.jobs.empty());
    EXPECT_TRUE(world.printer.current.empty());
    EXPECT_EQ(box("Text4"), "山田") << "nothing to print changes nothing";

    action("SASIDASHI");
    EXPECT_EQ(world.dialogs.prompts, std::vector<std::string>(4, "差出人名のラベル枚数を入力"));
    ASSERT_EQ(world.printer.jobs.size(), 1u);
    ASSERT_EQ(world.printer.jobs[0].size(), 16u) << "four labels: a full row and one more";
    EXPECT_EQ(NameLine(world.printer.jobs[0]).substr(0, 12), " 差出 人 ");
    EXPECT_EQ(world.printer.jobs[0][2], " 東京都港区 芝1-1" + std::string(6, ' ') + "東京都港区 芝1-1" +
                                            std::string(6, ' ') + "東京都港区 芝1-1" + std::string(8, ' '));
    EXPECT_EQ(world.state.labels.RowsPrinted, 0);
    EXPECT_EQ(box("Text1"), "");
    EXPECT_EQ(box("Text2"), "0");
    EXPECT_EQ(box("Text7"), "105001");
    EXPECT_EQ(box("Text8"), "東京都港区 芝1-1");
    EXPECT_EQ(box("Text4"), "差出 人");
    EXPECT_EQ(world.state.CurrentRecordNo, 1);

    world.dialogs.answers = {DialogAnswer::Cancel};
    click("Command3");
    EXPECT_EQ(NameOf(window->Book().File(), 1), "山田") << "the sender is not saved over record 1";
}

TEST_F(AddressPrintTest, SettingsShowTheChosenFormatInTheFormatBox)
{
    world.state.print.SingleSheetFormats[0].FormatName = "ﾊｶﾞｷ 148 X 100";
    world.state.print.SingleSheetFormats[1].FormatName = "封筒";
    OpenThree();
    EXPECT_EQ(box("Text14"), "ﾊｶﾞｷ 148 X 100");
    ModalScript<PrintSettingsWindow> script({[this](PrintSettingsWindow& settings) {
        FindWidget<QScrollBar>(settings, "VScroll1")->setValue(1);
        EXPECT_EQ(box("Text14"), "封筒") << "at once, while the settings are open";
        FindWidget<QPushButton>(settings, "Command2")->click();
    }});
    action("SETTEI");
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(world.state.print.CurrentFormat, 1);
    EXPECT_EQ(box("Text14"), "封筒");
}
