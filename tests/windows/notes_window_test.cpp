#include <unistd.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "tests/support/find_widget.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_world.h"
#include "windows/idea_notes_window.h"

namespace {

class NotesWindowTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        world.state.words.ending = "です";
    }

    IdeaNotesWindow& OpenWith(const std::vector<std::string>& lines)
    {
        WriteCp932Lines("TOMOKA.ADI", lines);
        window.Open();
        return window;
    }
    QListWidget* List() { return FindWidget<QListWidget>(window, "List1"); }
    QLineEdit* Box() { return FindWidget<QLineEdit>(window, "Text1"); }
    QPushButton* Button(const char* name) { return FindWidget<QPushButton>(window, name); }
    std::vector<std::string> Shown()
    {
        std::vector<std::string> items;
        for (int i = 0; i < List()->count(); ++i) items.push_back(List()->item(i)->text().toStdString());
        return items;
    }
    QAction* MenuItem(int index)
    {
        for (QAction* action : FindWidget<QMenu>(window, "Menuedit")->actions())
            if (action->property("index").toInt() == index) return action;
        return nullptr;
    }

    IdeaNotesWindow window{world.context};
};

TEST_F(NotesWindowTest, CarriesItsNamesAndCaptions)
{
    EXPECT_EQ(window.objectName(), "TOMOKA7");
    EXPECT_EQ(window.windowTitle(), "ｱｲﾃﾞｱﾉｰﾄ");
    const std::pair<const char*, const char*> buttons[] = {
        {"Command1", "削除"}, {"Command2", "採用"}, {"Command3", "保存"}, {"Command4", "中止"}};
    for (const auto& [name, caption] : buttons) EXPECT_EQ(Button(name)->text(), caption) << name;
    EXPECT_EQ(FindWidget<QMenu>(window, "Menuedit")->title(), "編集");
    EXPECT_EQ(MenuItem(0)->text(), "切り取り");
    EXPECT_EQ(MenuItem(1)->text(), "コピー");
    EXPECT_EQ(MenuItem(2)->text(), "張り付け");
}

TEST_F(NotesWindowTest, ShowsEmptyLinesAndSavesOnlyTheNotes)
{
    OpenWith({"買い物", "", "電話する"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"買い物", "", "電話する"}));

    Button("Command3")->click();
    EXPECT_EQ(ReadCp932Lines("TOMOKA.ADI"), (std::vector<std::string>{"買い物", "電話する"}));
    EXPECT_EQ(world.stage.speech, "アイデアノートの変更を完了です");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(NotesWindowTest, AnAdoptedEditMovesToTheEndAndTheNextAdoptRemovesNothing)
{
    OpenWith({"one", "two", "three"});
    List()->setCurrentRow(0);
    EXPECT_EQ(Box()->text(), "one");
    Box()->setText("one, changed");
    Button("Command2")->click();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"two", "three", "one, changed"}));
    EXPECT_EQ(Box()->text(), "");
    EXPECT_EQ(window.focusWidget(), Box());

    QTest::keyClicks(Box(), "four");
    Button("Command2")->click();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"two", "three", "one, changed", "four"}));
}

TEST_F(NotesWindowTest, AnEmptyAdoptAddsAnEntryThatSavingDrops)
{
    OpenWith({"one"});
    Button("Command2")->click();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"one", ""}));
    Button("Command3")->click();
    EXPECT_EQ(ReadCp932Lines("TOMOKA.ADI"), (std::vector<std::string>{"one"}));
}

TEST_F(NotesWindowTest, DeletesOnlyAfterConfirmation)
{
    OpenWith({"one", "two"});
    Button("Command1")->click();
    EXPECT_TRUE(world.dialogs.messages.empty()) << "nothing selected, nothing asked";

    List()->setCurrentRow(1);
    world.dialogs.answers = {DialogAnswer::Cancel};
    Button("Command1")->click();
    ASSERT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_EQ(world.dialogs.messages[0].text, "この覚え書き削除しますか？");
    EXPECT_EQ(world.dialogs.messages[0].title, "ｱｲﾃﾞｱﾉｰﾄ削除の確認");
    EXPECT_EQ(world.dialogs.messages[0].buttons, DialogButtons::OkCancel);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"one", "two"}));

    world.dialogs.answers = {DialogAnswer::Ok};
    Button("Command1")->click();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"one"}));
    EXPECT_EQ(Box()->text(), "");
    EXPECT_TRUE(List()->selectedItems().isEmpty());
}

TEST_F(NotesWindowTest, CancelWritesNothing)
{
    OpenWith({"one"});
    Button("Command2")->click();
    Button("Command4")->click();
    EXPECT_EQ(world.stage.speech, "アイデアノートの変更を中止です");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ReadBytes("TOMOKA.ADI"), "one\r\n");
}

TEST_F(NotesWindowTest, PastedLineBreaksNeverSplitANote)
{
    OpenWith({});
    world.clipboard.text = "first\r\nsecond\nthird";
    MenuItem(2)->trigger();
    EXPECT_EQ(Box()->text(), "first second third");
    // A box filled some other way is made one line when adopted.
    Box()->setText(QString::fromUtf8("a\nb"));
    Button("Command2")->click();
    Button("Command3")->click();
    EXPECT_EQ(ReadCp932Lines("TOMOKA.ADI"), (std::vector<std::string>{"a b"}));
}

TEST_F(NotesWindowTest, CutAndCopyGoThroughTheClipboard)
{
    OpenWith({});
    Box()->setText("hello world");
    Box()->setSelection(0, 5);
    MenuItem(1)->trigger();
    EXPECT_EQ(world.clipboard.text, "hello");
    EXPECT_EQ(Box()->text(), "hello world");
    MenuItem(0)->trigger();
    EXPECT_EQ(Box()->text(), " world");
    MenuItem(0)->trigger();  // no selection: nothing is cut
    EXPECT_EQ(Box()->text(), " world");
    EXPECT_EQ(world.clipboard.text, "");
}

TEST_F(NotesWindowTest, EnterInTheBoxMovesOnToTheButtons)
{
    OpenWith({});
    Box()->setFocus();
    QTest::keyClicks(Box(), "note");
    QTest::keyClick(Box(), Qt::Key_Return);
    EXPECT_EQ(Box()->text(), "note");
    EXPECT_EQ(window.focusWidget(), Button("Command1"));
    EXPECT_EQ(List()->count(), 0);
}

TEST_F(NotesWindowTest, ListAndBoxFollowTheWidth)
{
    OpenWith({});
    window.resize(600, 400);
    // 500 twips (33 pixels) narrower than the window.
    EXPECT_EQ(List()->width(), 566);
    EXPECT_EQ(Box()->width(), 566);
}

TEST_F(NotesWindowTest, AFailedSaveKeepsTheListAndSaysWhy)
{
    std::filesystem::create_directory("TOMOKA.ADI");
    world.dialogs.answers = {DialogAnswer::Ok};
    window.Open();
    ASSERT_EQ(world.dialogs.messages.size(), 1u) << "the unreadable file is reported";
    Box()->setText("keep me");
    Button("Command2")->click();
    world.dialogs.answers = {DialogAnswer::Ok};
    Button("Command3")->click();
    ASSERT_EQ(world.dialogs.messages.size(), 2u);
    EXPECT_NE(world.dialogs.messages[1].text.find("アイデアノートを保存できませんでした"), std::string::npos);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"keep me"}));
    EXPECT_EQ(world.stage.speech, "");
}

TEST_F(NotesWindowTest, ASaveIntoAFullDiskKeepsTheListAndTheFile)
{
    FullDisk disk(directory + "/disk");
    ASSERT_EQ(::chdir(disk.Path().c_str()), 0);
    OpenWith({"old note"});
    Box()->setText("new note");
    Button("Command2")->click();
    disk.FillLeaving(0);
    world.dialogs.answers = {DialogAnswer::Ok};
    Button("Command3")->click();
    ASSERT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_NE(world.dialogs.messages[0].text.find("アイデアノートを保存できませんでした"), std::string::npos);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"old note", "new note"}));
    EXPECT_EQ(ReadCp932Lines("TOMOKA.ADI"), (std::vector<std::string>{"old note"}));
    ASSERT_EQ(::chdir(directory.c_str()), 0);
}

TEST_F(NotesWindowTest, WarnsBeforeWritingCharactersTheFileCannotHold)
{
    OpenWith({"plain"});
    Box()->setText(QString::fromUtf8("smile 😀"));
    Button("Command2")->click();
    world.dialogs.answers = {DialogAnswer::Cancel};
    Button("Command3")->click();
    ASSERT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_EQ(world.dialogs.messages[0].buttons, DialogButtons::OkCancel);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ReadBytes("TOMOKA.ADI"), "plain\r\n");

    world.dialogs.answers = {DialogAnswer::Ok};
    Button("Command3")->click();
    EXPECT_EQ(ReadBytes("TOMOKA.ADI"), "plain\r\nsmile ?\r\n");
}

TEST_F(NotesWindowTest, AHundredThousandNotesAllSurviveASave)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 100000; ++i) lines.push_back("note " + std::to_string(i));
    OpenWith(lines);
    EXPECT_EQ(List()->count(), 100000);
    Button("Command3")->click();
    EXPECT_EQ(ReadCp932Lines("TOMOKA.ADI"), lines);
}

}  // namespace

TEST_F(NotesWindowTest, ClosingByTheTitleBarCancels)
{
    OpenWith({"old"});
    window.show();
    Box()->setText("new");
    Button("Command2")->click();
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(world.stage.speech, "アイデアノートの変更を中止です");
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(ReadCp932Lines("TOMOKA.ADI"), std::vector<std::string>{"old"});
}
