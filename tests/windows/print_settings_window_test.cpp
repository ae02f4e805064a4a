#include "windows/print_settings_window.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "core/cp932.h"
#include "core/print_settings_files.h"
#include "tests/support/find_widget.h"
#include "tests/support/test_world.h"

namespace {

class PrintSettingsWindowTest : public WorldTest {
protected:
    std::unique_ptr<PrintSettingsWindow> Open()
    {
        auto window = std::make_unique<PrintSettingsWindow>(world.context);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    // Puts a text into a box as if typed (keyClicks cannot type Japanese).
    static void Type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->setText(text);
    }

    static void TypeAndEnter(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

TEST_F(PrintSettingsWindowTest, ANewInstallationOpensEmptyAndSavesEmptyFiles)
{
    auto window = Open();
    EXPECT_EQ(window->objectName(), "TOMOKA10");
    EXPECT_EQ(window->windowTitle(), "宛名印刷用登録");
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text8"})
        EXPECT_EQ(FindWidget<QLineEdit>(*window, name)->text(), "");
    for (const char* name : {"Text5", "Text6", "Text7", "Text11", "Text19", "Text9", "Text10", "Text12",
                             "Text13", "Text14", "Text15", "Text16", "Text17", "Text18"})
        EXPECT_EQ(FindWidget<QLineEdit>(*window, name)->text(), "0") << name;
    EXPECT_TRUE(FindWidget<QRadioButton>(*window, "Option2")->isChecked());
    EXPECT_TRUE(FindWidget<QRadioButton>(*window, "Option3")->isChecked());
    EXPECT_EQ(FindWidget<QGroupBox>(*window, "Frame1")->title(), "別名印刷");
    EXPECT_EQ(FindWidget<QGroupBox>(*window, "Frame2")->title(), "印刷後");
    EXPECT_EQ(FindWidget<QPushButton>(*window, "Command1")->text(), "設定記録");
    EXPECT_EQ(FindWidget<QPushButton>(*window, "Command2")->text(), "設定中止");
    EXPECT_EQ(FindWidget<QPushButton>(*window, "Command4")->text(), "ﾌﾟﾘﾝﾀ設定");

    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(ReadCp932Lines(kSenderFileName),
              (std::vector<std::string>{"〒：", "住所１：", "住所２：", "差出人：", "印刷後："}));
    EXPECT_EQ(ReadBytes(kFormatsFileName), "");
    EXPECT_EQ(ReadCp932Lines(kLabelLayoutFileName), std::vector<std::string>(10, " 0"));
}

TEST_F(PrintSettingsWindowTest, OpensWithTheSettingsInMemory)
{
    PrintSettings& print = world.state.print;
    print.sender = {"105-0011", "東京都港区1-2", "3F", "鈴木花子"};
    print.AlternativeNameOption = 1;
    print.AfterPrintOption = "1";
    print.CurrentFormat = 4;
    print.SingleSheetFormats[4] = {"長3封筒", 12, 80, -2};  // values beyond the scroll bars
    for (int i = 0; i < LabelSheetLayout::kCount; ++i) print.LabelLayout.At(i) = i + 1;

    auto window = Open();
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text2")->text(), "東京都港区1-2");
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text4")->text(), "鈴木花子");
    EXPECT_TRUE(FindWidget<QRadioButton>(*window, "Option1")->isChecked());
    EXPECT_TRUE(FindWidget<QRadioButton>(*window, "Option4")->isChecked());
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text11")->text(), "4");
    EXPECT_EQ(FindWidget<QScrollBar>(*window, "VScroll1")->value(), 4);
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text8")->text(), "長3封筒");
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text5")->text(), "80");
    EXPECT_EQ(FindWidget<QScrollBar>(*window, "VScroll2")->value(), 50);
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text6")->text(), "12");
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text7")->text(), "-2");
    EXPECT_EQ(FindWidget<QScrollBar>(*window, "VScroll4")->value(), 0);
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text19")->text(), "1");
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text9")->text(), "2");
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text18")->text(), "10");

    FindWidget<QPushButton>(*window, "Command1")
        ->click();  // saving untouched keeps what the scroll bars cannot show
    EXPECT_EQ(print.SingleSheetFormats[4].TopMargin, 80);
    EXPECT_EQ(print.SingleSheetFormats[4].LinesAfterAddressee, -2);
}

TEST_F(PrintSettingsWindowTest, EnterInAFormatNumberMovesOnAndKeepsTheScrollBarsRange)
{
    auto window = Open();
    struct Case {
        QLineEdit* box;
        QScrollBar* scroll;
        QWidget* next;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {FindWidget<QLineEdit>(*window, "Text5"), FindWidget<QScrollBar>(*window, "VScroll2"),
         FindWidget<QLineEdit>(*window, "Text6"), "75", "50"},
        {FindWidget<QLineEdit>(*window, "Text5"), FindWidget<QScrollBar>(*window, "VScroll2"),
         FindWidget<QLineEdit>(*window, "Text6"), "12", "12"},
        {FindWidget<QLineEdit>(*window, "Text6"), FindWidget<QScrollBar>(*window, "VScroll3"),
         FindWidget<QLineEdit>(*window, "Text7"), "150", "99"},
        {FindWidget<QLineEdit>(*window, "Text6"), FindWidget<QScrollBar>(*window, "VScroll3"),
         FindWidget<QLineEdit>(*window, "Text7"), "2.5", "2"},
        {FindWidget<QLineEdit>(*window, "Text7"), FindWidget<QScrollBar>(*window, "VScroll4"),
         FindWidget<QPushButton>(*window, "Command1"), "51", "50"},
        {FindWidget<QLineEdit>(*window, "Text7"), FindWidget<QScrollBar>(*window, "VScroll4"),
         FindWidget<QPushButton>(*window, "Command1"), "-3", "0"},
        {FindWidget<QLineEdit>(*window, "Text7"), FindWidget<QScrollBar>(*window, "VScroll4"),
         FindWidget<QPushButton>(*window, "Command1"), "abc", "0"},
    };
    for (const Case& c : cases) {
        TypeAndEnter(c.box, c.typed);
        EXPECT_EQ(c.box->text(), c.shown) << c.typed;
        EXPECT_EQ(c.scroll->value(), c.box->text().toInt()) << c.typed;
        EXPECT_EQ(QApplication::focusWidget(), c.next) << c.typed;
    }
    FindWidget<QScrollBar>(*window, "VScroll3")->setValue(33);
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text6")->text(), "33");
}

TEST_F(PrintSettingsWindowTest, ChoosingAFormatTakesEffectAtOnceAndIsShownToTheAddressBook)
{
    world.state.print.SingleSheetFormats[9] = {"ﾊｶﾞｷ 148 X 100", 10, 3, 5};
    world.state.print.SingleSheetFormats[0] = {"封筒", 1, 2, 3};
    auto window = Open();
    QSignalSpy shown(window.get(), &PrintSettingsWindow::formatShown);

    FindWidget<QLineEdit>(*window, "Text8")->setText("封筒 (edited)");
    // Cancel keeps the edited format on screen; No drops the edits and shows the other one.
    world.dialogs.answers = {DialogAnswer::Cancel};
    TypeAndEnter(FindWidget<QLineEdit>(*window, "Text11"), "12");
    EXPECT_EQ(world.dialogs.Texts(), std::vector<std::string>{"変更を保存しますか？"});
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text11")->text(), "0");
    EXPECT_EQ(FindWidget<QScrollBar>(*window, "VScroll1")->value(), 0);
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text8")->text(), "封筒 (edited)");
    EXPECT_EQ(shown.count(), 0);
    world.dialogs.answers = {DialogAnswer::No};
    TypeAndEnter(FindWidget<QLineEdit>(*window, "Text11"), "12");
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text11")->text(), "9");
    EXPECT_EQ(FindWidget<QScrollBar>(*window, "VScroll1")->value(), 9);
    EXPECT_EQ(world.state.print.CurrentFormat, 9);
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text8")->text(), "ﾊｶﾞｷ 148 X 100");
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text5")->text(), "3");
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text6")->text(), "10");
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text7")->text(), "5");
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toString(), "ﾊｶﾞｷ 148 X 100");

    FindWidget<QScrollBar>(*window, "VScroll1")->setValue(0);
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text11")->text(), "0");
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text8")->text(), "封筒");
    TypeAndEnter(FindWidget<QLineEdit>(*window, "Text11"), "-4");
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text11")->text(), "0");

    FindWidget<QScrollBar>(*window, "VScroll1")->setValue(9);
    FindWidget<QPushButton>(*window, "Command2")->click();
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_EQ(world.state.print.CurrentFormat, 9) << "kept after 設定中止";
    EXPECT_EQ(world.state.print.SingleSheetFormats[0].FormatName, "封筒");
    EXPECT_FALSE(FileExists(kFormatsFileName));
}

TEST_F(PrintSettingsWindowTest, EditsAreAskedAboutBeforeAnotherFormatOrClosingDropsThem)
{
    world.state.print.SingleSheetFormats[0] = {"封筒", 1, 2, 3};
    world.state.print.SingleSheetFormats[1] = {"ﾊｶﾞｷ", 4, 5, 6};
    // Unchanged, nothing is asked.
    Open()->reject();
    EXPECT_TRUE(world.dialogs.messages.empty());

    // Yes to another format stores the shown one and its files before showing the other.
    {
        auto window = Open();
        Type(FindWidget<QLineEdit>(*window, "Text8"), "長形3号");
        world.dialogs.answers = {DialogAnswer::Yes};
        FindWidget<QScrollBar>(*window, "VScroll1")->setValue(1);
        EXPECT_EQ(world.state.print.SingleSheetFormats[0].FormatName, "長形3号");
        EXPECT_EQ(ReadCp932Lines(kFormatsFileName).at(0), "長形3号");
        EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text8")->text(), "ﾊｶﾞｷ");
        EXPECT_TRUE(window->isVisible());
        window->reject();
        EXPECT_EQ(world.dialogs.messages.size(), 1u) << "saved edits are asked about no more";
    }

    // "設定中止", Esc and the frame with a changed sender: Cancel stays, No closes as it
    // was, Yes writes and closes.
    const char* const ways[] = {"設定中止", "Esc", "frame"};
    for (const char* way : ways) {
        for (const DialogAnswer answer : {DialogAnswer::Cancel, DialogAnswer::No, DialogAnswer::Yes}) {
            const std::string label = std::string(way) + "/" + std::to_string(static_cast<int>(answer));
            std::filesystem::remove(kSenderFileName);
            world.state.print.sender = {};
            world.dialogs.messages.clear();
            auto window = Open();
            Type(FindWidget<QLineEdit>(*window, "Text4"), "鈴木");
            world.dialogs.answers = {answer};
            if (std::string(way) == "設定中止")
                FindWidget<QPushButton>(*window, "Command2")->click();
            else if (std::string(way) == "Esc")
                QTest::keyClick(window.get(), Qt::Key_Escape);
            else
                window->close();
            EXPECT_EQ(world.dialogs.Texts(), std::vector<std::string>{"変更を保存しますか？"}) << label;
            EXPECT_EQ(window->isVisible(), answer == DialogAnswer::Cancel) << label;
            EXPECT_EQ(FileExists(kSenderFileName), answer == DialogAnswer::Yes) << label;
            EXPECT_EQ(world.state.print.sender.name, answer == DialogAnswer::Yes ? "鈴木" : "") << label;
        }
    }
}

TEST_F(PrintSettingsWindowTest, EnterMovesTheFocusAlongTheChains)
{
    auto window = Open();
    const std::vector<std::vector<QWidget*>> chains = {
        {FindWidget<QLineEdit>(*window, "Text1"), FindWidget<QLineEdit>(*window, "Text2"),
         FindWidget<QLineEdit>(*window, "Text3"), FindWidget<QLineEdit>(*window, "Text4"),
         FindWidget<QPushButton>(*window, "Command1")},
        {FindWidget<QLineEdit>(*window, "Text8"), FindWidget<QLineEdit>(*window, "Text5")},
        {FindWidget<QLineEdit>(*window, "Text19"), FindWidget<QLineEdit>(*window, "Text9"),
         FindWidget<QLineEdit>(*window, "Text10"), FindWidget<QLineEdit>(*window, "Text12"),
         FindWidget<QLineEdit>(*window, "Text13"), FindWidget<QLineEdit>(*window, "Text14"),
         FindWidget<QLineEdit>(*window, "Text15"), FindWidget<QLineEdit>(*window, "Text16"),
         FindWidget<QLineEdit>(*window, "Text17"), FindWidget<QLineEdit>(*window, "Text18"),
         FindWidget<QPushButton>(*window, "Command1")},
    };
    for (const auto& chain : chains) {
        chain.front()->setFocus();
        for (size_t i = 1; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), chain[i]) << chain[i]->objectName().toStdString();
        }
    }
    EXPECT_EQ(window->result(), 0) << "Enter in a box never saves";
    EXPECT_TRUE(window->isVisible());
}

TEST_F(PrintSettingsWindowTest, SaveStoresTheBoxesAndWritesTheThreeFiles)
{
    world.state.print.SingleSheetFormats[0] = {"ﾊｶﾞｷ", 1, 2, 3};
    world.state.print.CurrentFormat = 1;
    auto window = Open();
    Type(FindWidget<QLineEdit>(*window, "Text1"), "105-0011");
    Type(FindWidget<QLineEdit>(*window, "Text2"), " 東京都港区1-2,3F");
    Type(FindWidget<QLineEdit>(*window, "Text4"), "鈴木花子");
    FindWidget<QRadioButton>(*window, "Option1")->setChecked(true);
    FindWidget<QRadioButton>(*window, "Option4")->setChecked(true);
    Type(FindWidget<QLineEdit>(*window, "Text8"), "封筒");
    Type(FindWidget<QLineEdit>(*window, "Text5"), "75");  // no Enter: the box value is taken as it is
    Type(FindWidget<QLineEdit>(*window, "Text6"), "4.5");
    Type(FindWidget<QLineEdit>(*window, "Text7"), "7");
    const char* const layout[] = {"80", "2", "3", "20", "1", "10", "3", "2", "99999", "-1"};
    QLineEdit* const layoutBoxes[] = {
        FindWidget<QLineEdit>(*window, "Text19"), FindWidget<QLineEdit>(*window, "Text9"),
        FindWidget<QLineEdit>(*window, "Text10"), FindWidget<QLineEdit>(*window, "Text12"),
        FindWidget<QLineEdit>(*window, "Text13"), FindWidget<QLineEdit>(*window, "Text14"),
        FindWidget<QLineEdit>(*window, "Text15"), FindWidget<QLineEdit>(*window, "Text16"),
        FindWidget<QLineEdit>(*window, "Text17"), FindWidget<QLineEdit>(*window, "Text18")};
    for (int i = 0; i < 10; ++i) Type(layoutBoxes[i], layout[i]);
    FindWidget<QPushButton>(*window, "Command1")->click();

    const PrintSettings& print = world.state.print;
    EXPECT_EQ(print.AlternativeNameOption, 1);
    EXPECT_EQ(print.AfterPrintOption, "1");
    EXPECT_EQ(print.sender.line1, " 東京都港区1-2,3F");
    EXPECT_EQ(print.LabelLayout.LinesAfterPostalCode, 32767);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(world.dialogs.messages.empty());

    EXPECT_EQ(ReadCp932Lines(kSenderFileName),
              (std::vector<std::string>{"〒：105-0011", "住所１： 東京都港区1-2,3F", "住所２：",
                                        "差出人：鈴木花子", "印刷後：1"}));
    EXPECT_EQ(ReadCp932Lines(kFormatsFileName),
              (std::vector<std::string>{"ﾊｶﾞｷ", " 1", " 2", " 3", "封筒", " 4", " 75", " 7"}));
    EXPECT_EQ(ReadCp932Lines(kLabelLayoutFileName),
              (std::vector<std::string>{" 80", " 2", " 3", " 20", " 1", " 10", " 3", " 2", " 32767", "-1"}));
}

TEST_F(PrintSettingsWindowTest, AFileThatCannotBeWrittenIsReportedAndTheOthersAreWritten)
{
    std::filesystem::create_directory(kSenderFileName);
    auto window = Open();
    Type(FindWidget<QLineEdit>(*window, "Text4"), "鈴木花子");
    Type(FindWidget<QLineEdit>(*window, "Text19"), "80");
    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(*window, "Command1")->click();

    ASSERT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_EQ(world.dialogs.messages[0].text.find("TOMOKA.ADRに書き込めませんでした。"), 0u);
    EXPECT_EQ(world.dialogs.messages[0].title, "宛名印刷用登録");
    EXPECT_EQ(world.state.print.sender.name, "鈴木花子") << "memory keeps the values";
    const std::vector<std::string> layout = ReadCp932Lines(kLabelLayoutFileName);
    ASSERT_FALSE(layout.empty());
    EXPECT_EQ(layout.front(), " 80");
    EXPECT_TRUE(FileExists(kFormatsFileName));
}

TEST_F(PrintSettingsWindowTest, CharactersShiftJisCannotHoldAreConfirmedBeforeWriting)
{
    auto window = Open();
    FindWidget<QLineEdit>(*window, "Text4")->setText(QString::fromUtf8("鈴木😀"));
    world.dialogs.answers = {DialogAnswer::Cancel};
    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(FileExists(kSenderFileName));
    EXPECT_EQ(world.state.print.sender.name, "");

    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_EQ(ReadCp932Lines(kSenderFileName)[3], "差出人：鈴木?");
}

TEST_F(PrintSettingsWindowTest, ThePrinterDialogSetsTheCopies)
{
    auto window = Open();
    world.printer.dialogCopies = 3;
    FindWidget<QPushButton>(*window, "Command4")->click();
    EXPECT_EQ(world.state.print.CopiesSetting, 3);
    EXPECT_EQ(QApplication::focusWidget(), FindWidget<QPushButton>(*window, "Command1"));

    world.printer.dialogCopies = 0;  // cancelled
    FindWidget<QPushButton>(*window, "Command4")->click();
    EXPECT_EQ(world.state.print.CopiesSetting, 3);
}

}  // namespace
