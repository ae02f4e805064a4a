#include <unistd.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "core/cp932.h"
#include "tests/support/find_widget.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_world.h"
#include "windows/diary_editor_window.h"
#include "windows/diary_file_dialog.h"

namespace {

class DiaryEditorTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        world.clock.Set("1999-12-25");
        world.state.words.ending = "です";
    }

    QLineEdit* Box(const char* name) { return FindWidget<QLineEdit>(editor, name); }
    QPlainTextEdit* Page() { return FindWidget<QPlainTextEdit>(editor, "Text1"); }
    QPushButton* Button(const char* name)
    {
        return editor.findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
    }
    QDialog* Dialog() { return FindWidget<QDialog>(editor, "EDITFILE"); }
    QLineEdit* NameBox() { return FindWidget<QLineEdit>(*Dialog(), "Text1"); }
    QPushButton* DialogButton(const char* name) { return FindWidget<QPushButton>(*Dialog(), name); }
    std::string PageText() { return Page()->toPlainText().toStdString(); }
    void Write(const std::string& text)
    {
        Page()->setFocus();
        QTest::keyClicks(Page(), QString::fromStdString(text));
    }
    // Opens the file dialog with a name and presses one of its buttons.
    void InDialog(const std::string& name, const char* button)
    {
        Button("Command1")->click();
        NameBox()->setText(QString::fromStdString(name));
        DialogButton(button)->click();
    }

    DiaryEditorWindow editor{world.context};
};

TEST_F(DiaryEditorTest, CarriesItsNamesAndCaptions)
{
    EXPECT_EQ(editor.objectName(), "EDITFRM");
    EXPECT_EQ(editor.windowTitle(), "日記");
    const std::pair<const char*, const char*> buttons[] = {
        {"Command2", "年"},   {"Command3", "月"},     {"Command4", "日"},   {"Command1", "ファィル"},
        {"Command6", "切取"}, {"Command7", "コピー"}, {"Command8", "張付"}, {"Command5", "終了"}};
    for (const auto& [name, caption] : buttons) EXPECT_EQ(Button(name)->text(), caption) << name;
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->windowTitle(), " ファィルの指定");
    EXPECT_EQ(FindWidget<QLabel>(*Dialog(), "Label1")->text(), "ﾌｧｲﾙ名");
    const std::pair<const char*, const char*> dialogButtons[] = {
        {"Command1", "読込"}, {"Command2", "破棄"}, {"Command3", "保存"}, {"Command4", "中止"}};
    for (const auto& [name, caption] : dialogButtons) EXPECT_EQ(DialogButton(name)->text(), caption) << name;
    EXPECT_NE(FindWidget<QListWidget>(*Dialog(), "File1"), nullptr);
}

TEST_F(DiaryEditorTest, OpensOnTodayAndProposesTodaysName)
{
    editor.Open();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(Box("Text2")->text(), "1999");
    EXPECT_EQ(Box("Text3")->text(), "12");
    EXPECT_EQ(Box("Text4")->text(), "25");
    Button("Command1")->click();
    EXPECT_TRUE(Dialog()->isVisible());
    EXPECT_EQ(NameBox()->text(), "19991225.NIK");
}

TEST_F(DiaryEditorTest, MonthAndDayWrapAndKeepTwoDigitsInTheName)
{
    world.clock.Set("1999-12-08");
    editor.Open();
    Button("Command3")->click();
    EXPECT_EQ(Box("Text3")->text(), "1");
    Button("Command4")->click();
    EXPECT_EQ(Box("Text4")->text(), "9");
    EXPECT_EQ(editor.DiaryFileName(), "19990109.NIK");
    Box("Text4")->setText("31");
    Button("Command4")->click();
    EXPECT_EQ(Box("Text4")->text(), "1");
}

TEST_F(DiaryEditorTest, BoxesHoldingTextNeitherCrashNorStopTheButtons)
{
    editor.Open();
    Box("Text3")->setText("abc");
    Box("Text4")->setText("x");
    EXPECT_EQ(editor.DiaryFileName(), "19990000.NIK");
    Button("Command3")->click();
    EXPECT_EQ(Box("Text3")->text(), "1");
    Box("Text2")->setText("year");
    Button("Command2")->click();
    EXPECT_EQ(Box("Text2")->text(), "1");
}

TEST_F(DiaryEditorTest, TheYearButtonLoadsThePageNamedByTheNewYear)
{
    WriteBytes("2000", "page named 2000");
    editor.Open();
    EXPECT_EQ(PageText(), "");
    Button("Command2")->click();
    EXPECT_EQ(Box("Text2")->text(), "2000");
    EXPECT_EQ(PageText(), "page named 2000");
    Button("Command2")->click();
    EXPECT_EQ(PageText(), "");
}

TEST_F(DiaryEditorTest, SavesANewPageUnchangedWithoutAsking)
{
    editor.Open();
    Write("abc");
    QTest::keyClick(Page(), Qt::Key_Return);
    Write("def");
    Button("Command5")->click();  // with text, "終了" offers the dialog
    ASSERT_TRUE(Dialog()->isVisible());
    EXPECT_EQ(NameBox()->text(), "19991225.NIK");
    DialogButton("Command3")->click();

    EXPECT_TRUE(world.dialogs.messages.empty());
    EXPECT_EQ(ReadBytes("19991225.NIK"), "abc\r\ndef");
    EXPECT_EQ(PageText(), "");
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_EQ(world.stage.speech, "日記帳を記録です");
    Button("Command5")->click();
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(DiaryEditorTest, AsksBeforeReplacingAPageThatHasText)
{
    WriteBytes("19991225.NIK", "old");
    editor.Open();
    Write("new");
    world.dialogs.answers = {DialogAnswer::Cancel};
    InDialog("19991225.NIK", "Command3");
    ASSERT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_EQ(world.dialogs.messages[0].text, "更新しますか？");
    EXPECT_EQ(world.dialogs.messages[0].title, "同一ファィルが存在");
    EXPECT_EQ(world.dialogs.messages[0].buttons, DialogButtons::OkCancel);
    EXPECT_EQ(ReadBytes("19991225.NIK"), "old");
    EXPECT_TRUE(Dialog()->isVisible());
    EXPECT_EQ(PageText(), "new");

    world.dialogs.answers = {DialogAnswer::Ok};
    DialogButton("Command3")->click();
    EXPECT_EQ(ReadBytes("19991225.NIK"), "new");
    EXPECT_EQ(PageText(), "");
}

TEST_F(DiaryEditorTest, ReplacesAnEmptyPageWithoutAsking)
{
    WriteBytes("19991225.NIK", "");
    editor.Open();
    Write("text");
    InDialog("19991225.NIK", "Command3");
    EXPECT_TRUE(world.dialogs.messages.empty());
    EXPECT_EQ(ReadBytes("19991225.NIK"), "text");
}

TEST_F(DiaryEditorTest, LoadsThroughTheDialogAndKeepsTheNameInTheYearBox)
{
    WriteBytes("19991225.NIK", EncodeCp932("一行目\r\n二行目"));
    WriteBytes("19991224.NIK", "other");
    editor.Open();
    Button("Command1")->click();
    auto* files = FindWidget<QListWidget>(*Dialog(), "File1");
    ASSERT_EQ(files->count(), 2);
    EXPECT_EQ(files->item(0)->text(), "19991224.NIK");
    files->setCurrentRow(1);
    EXPECT_EQ(NameBox()->text(), "19991225.NIK");
    DialogButton("Command1")->click();

    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_EQ(Box("Text2")->text(), "19991225.NIK");
    EXPECT_EQ(PageText(), "一行目\n二行目");
    EXPECT_EQ(editor.DiaryFileName(), "19991225.NIK1225.NIK");
}

TEST_F(DiaryEditorTest, APageWithoutAFinalLineBreakComesBackWithoutOne)
{
    editor.Open();
    Write("last line");
    InDialog("page.NIK", "Command3");
    EXPECT_EQ(ReadBytes("page.NIK"), "last line");
    InDialog("page.NIK", "Command1");
    EXPECT_EQ(PageText(), "last line");
    InDialog("page2.NIK", "Command3");
    EXPECT_EQ(ReadBytes("page2.NIK"), "last line");
}

TEST_F(DiaryEditorTest, APageOverFortyThousandBytesLoadsBackWhole)
{
    std::string text;
    while (text.size() < 80000) text += "日記の一行です。\n";
    editor.Open();
    Page()->setPlainText(QString::fromStdString(text));
    InDialog("big.NIK", "Command3");
    ASSERT_GT(FileSize("big.NIK"), 40000);
    InDialog("big.NIK", "Command1");
    EXPECT_EQ(PageText(), text);
}

TEST_F(DiaryEditorTest, AnEmptyOrBadNameIsRefusedAndNothingIsWritten)
{
    std::filesystem::create_directory("sub");
    editor.Open();
    Write("keep");
    const std::pair<const char*, const char*> cases[] = {
        {"", "ファィル名を入れてください"},
        {"sub/x.NIK", "ファィル名にフォルダは指定できません：sub/x.NIK"},
        {"../x.NIK", "ファィル名にフォルダは指定できません：../x.NIK"},
        {"a:b.NIK", "ファィル名に使えない文字があります：a:b.NIK"},
    };
    for (const auto& [name, refusal] : cases) {
        world.dialogs.messages.clear();
        world.dialogs.answers = {DialogAnswer::Ok};
        InDialog(name, "Command3");
        ASSERT_EQ(world.dialogs.messages.size(), 1u) << name;
        EXPECT_EQ(world.dialogs.messages[0].text, refusal);
        EXPECT_TRUE(Dialog()->isVisible()) << name;
        EXPECT_EQ(PageText(), "keep") << name;
    }
    EXPECT_FALSE(std::filesystem::exists("sub/x.NIK"));
    EXPECT_FALSE(std::filesystem::exists("../x.NIK"));
}

TEST_F(DiaryEditorTest, APageThatCannotBeWrittenStaysInTheEditor)
{
    std::filesystem::create_directory("19991225.NIK");
    editor.Open();
    Write("precious");
    world.dialogs.answers = {DialogAnswer::Ok};
    InDialog("19991225.NIK", "Command3");
    ASSERT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_NE(world.dialogs.messages[0].text.find("日記を保存できませんでした"), std::string::npos);
    EXPECT_EQ(PageText(), "precious");
    EXPECT_TRUE(Dialog()->isVisible());
    EXPECT_EQ(world.stage.speech, "");
}

TEST_F(DiaryEditorTest, APageSavedIntoAFullDiskStaysInTheEditorAndTheOldPageStays)
{
    FullDisk disk(directory + "/disk");
    ASSERT_EQ(::chdir(disk.Path().c_str()), 0);
    WriteBytes("19991225.NIK", "old page");
    editor.Open();
    Write("precious");
    disk.FillLeaving(0);
    // Replace the page that has text, then hear that it failed.
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    InDialog("19991225.NIK", "Command3");
    ASSERT_EQ(world.dialogs.messages.size(), 2u);
    EXPECT_EQ(world.dialogs.messages[1].text.find("日記を保存できませんでした"), 0u);
    EXPECT_EQ(PageText(), "precious");
    EXPECT_TRUE(Dialog()->isVisible());
    EXPECT_EQ(ReadBytes("19991225.NIK"), "old page");
    ASSERT_EQ(::chdir(directory.c_str()), 0);
}

TEST_F(DiaryEditorTest, WarnsBeforeWritingCharactersTheFileCannotHold)
{
    editor.Open();
    Page()->setPlainText(QString::fromUtf8("晴れ😀"));
    world.dialogs.answers = {DialogAnswer::Cancel};
    InDialog("p.NIK", "Command3");
    ASSERT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists("p.NIK"));
    EXPECT_EQ(PageText(), "晴れ😀");
}

TEST_F(DiaryEditorTest, UnsavedTextIsNotDroppedWithoutAsking)
{
    editor.Open();
    Write("draft");
    world.dialogs.answers = {DialogAnswer::Cancel};
    Button("Command2")->click();
    EXPECT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_EQ(PageText(), "draft");

    world.dialogs.answers = {DialogAnswer::Ok};  // the year's page (none) replaces the draft
    Button("Command2")->click();
    EXPECT_EQ(PageText(), "");
}

TEST_F(DiaryEditorTest, DiscardEmptiesTheTextAndLoadingAMissingNameIsReported)
{
    editor.Open();
    Write("draft");
    InDialog("", "Command2");
    EXPECT_EQ(PageText(), "");
    EXPECT_FALSE(Dialog()->isVisible());

    world.dialogs.answers = {DialogAnswer::Ok};
    InDialog("none.NIK", "Command1");
    EXPECT_EQ(world.dialogs.Texts(), std::vector<std::string>{"none.NIK が見つかりません"});
    EXPECT_EQ(Box("Text2")->text(), "none.NIK");
    EXPECT_EQ(PageText(), "");
}

TEST_F(DiaryEditorTest, EnterWalksFromYearToMonthToDayToTheButtons)
{
    editor.Open();
    Box("Text2")->setFocus();
    QTest::keyClick(Box("Text2"), Qt::Key_Return);
    EXPECT_EQ(editor.focusWidget(), Box("Text3"));
    QTest::keyClick(Box("Text3"), Qt::Key_Enter);
    EXPECT_EQ(editor.focusWidget(), Box("Text4"));
    QTest::keyClick(Box("Text4"), Qt::Key_Return);
    EXPECT_EQ(editor.focusWidget(), Button("Command1"));
    EXPECT_EQ(Box("Text2")->text(), "1999");
}

TEST_F(DiaryEditorTest, ClipboardButtonsWorkOnTheText)
{
    editor.Open();
    Page()->setPlainText("one\ntwo");
    Page()->selectAll();
    Button("Command7")->click();
    EXPECT_EQ(world.clipboard.text, "one\ntwo");
    Button("Command6")->click();
    EXPECT_EQ(PageText(), "");
    world.clipboard.text = "a\r\nb";
    Button("Command8")->click();
    EXPECT_EQ(PageText(), "a\nb");
}

TEST_F(DiaryEditorTest, TheTextAreaFollowsTheWindowSize)
{
    editor.Open();
    editor.resize(800, 600);
    // 300 twips narrower and 1050 twips lower than the window.
    EXPECT_EQ(Page()->width(), 780);
    EXPECT_EQ(Page()->height(), 530);
}

}  // namespace

TEST_F(DiaryEditorTest, ClosingByTheTitleBarOffersAPageWithTextForSaving)
{
    editor.Open();
    editor.close();
    EXPECT_FALSE(editor.isVisible()) << "an empty page closes";

    editor.Open();
    Write("draft");
    editor.close();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(Dialog()->isVisible());
    EXPECT_EQ(NameBox()->text(), "19991225.NIK");
    EXPECT_EQ(PageText(), "draft");
}
