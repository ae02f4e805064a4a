/*
 * Drives the address book window through its own widgets and checks the boxes, the records in
 * JYUSHO.DAT and the dialogs that were raised. A test opens the window on records laid down
 * beforehand, queues the dialog answers and typed inputs in the world, and only then clicks,
 * because a question is answered from that queue while the click is still running. Results are
 * read back from the widgets, from world.state or from the file itself. The longest test crosses
 * the ways of leaving a changed record with the three answers to the save question.
 */
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>

#include "tests/support/find_widget.h"
#include "tests/windows/address_window_fixture.h"

TEST_F(AddressWindowTest, EveryControlWithItsNameAndCaption)
{
    Open("");
    EXPECT_EQ(window->objectName(), "TOMOKA9");
    EXPECT_EQ(window->windowTitle(), "住所録");
    const std::pair<const char*, const char*> buttons[] = {
        {"Command1", "▽"},     {"Command5", "△"},     {"Command2", "検索"}, {"Command3", "保存"},
        {"Command6", "新規"},  {"Command7", "削除"},  {"Command8", "印刷"}, {"Command10", "賀状"},
        {"Command11", "出力"}, {"Command13", "ﾗﾍﾞﾙ"}, {"Command9", "一覧"}, {"Command4", "終了"},
    };
    for (const auto& [name, caption] : buttons) {
        auto* button = FindWidget<QPushButton>(*window, name);
        // Asserted, not expected: the next line dereferences the pointer, so a missing control has
        // to end the test here.
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->text(), QString::fromUtf8(caption)) << name;
    }
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text10",
                             "Text11", "Text12", "Text13", "Text14"})
        EXPECT_NE(FindWidget<QLineEdit>(*window, name), nullptr) << name;
    // The four note boxes share one object name and differ only in their index property. The order
    // of findChildren must agree with that index, since the focus test takes notes[0] and notes[3]
    // as the first and last box.
    const QList<QLineEdit*> notes = window->findChildren<QLineEdit*>("Text9");
    ASSERT_EQ(notes.size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(notes[i]->property("index").toInt(), i);

    const std::pair<const char*, const char*> actions[] = {
        {"COPY", "コピー"},
        {"KIRITORI", "切り取り"},
        {"PAST", "貼付"},
        {"SASIDASHI", "差出人ラベル"},
        {"SETTEI", "設定(書式･差出人･ﾌﾟﾘﾝﾀ)"},
        {"HENKAN", "変換(CSV,繰越･整理)"},
        {"SETUMEI", "操作説明"},
    };
    for (const auto& [name, caption] : actions) {
        auto* action = FindWidget<QAction>(*window, name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->text(), QString::fromUtf8(caption)) << name;
    }
    EXPECT_EQ(FindWidget<QMenu>(*window, "HENSYU")->title(), "編集");
    // The eleven paste entries also share a name. Their position picks the target box: the
    // clipboard test triggers entry 5 to paste an address.
    const QList<QAction*> paste = window->findChildren<QAction*>("HARITUKE");
    ASSERT_EQ(paste.size(), 11);
    EXPECT_EQ(paste[10]->text(), "ふりがな");
    EXPECT_EQ(paste[10]->property("index").toInt(), 10);
}

TEST_F(AddressWindowTest, StepsSavesAndJumps)
{
    Open(FixtureBytes({"one", "-two", "three"}));
    EXPECT_EQ(box("Text1"), "");
    click("Command1");
    EXPECT_EQ(box("Text1"), "1");
    EXPECT_EQ(box("Text4"), "one");
    // The leading minus makes record 2 one that stepping passes over, so a single click goes from
    // 1 to 3.
    click("Command1");
    EXPECT_EQ(box("Text1"), "3");
    EXPECT_EQ(box("Text4"), "three");

    auto* name = FindWidget<QLineEdit>(*window, "Text4");
    // Selecting the old text first makes the typed keys replace "three"; otherwise they would be
    // added to it.
    name->selectAll();
    QTest::keyClicks(name, "Three");
    click("Command3");
    // Save writes to the record that was shown, number 3, and then empties the boxes. No message
    // may appear, because the boxes and the current record agree.
    EXPECT_EQ(NameOf(window->Book().File(), 3), "Three");
    EXPECT_EQ(box("Text4"), "");
    EXPECT_TRUE(world.dialogs.messages.empty());

    auto* number = FindWidget<QLineEdit>(*window, "Text1");
    // Setting the number alone does not move; the Return key makes the jump, and the current
    // record number follows it.
    number->setText("1");
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(box("Text4"), "one");
    EXPECT_EQ(world.state.CurrentRecordNo, 1);
}

TEST_F(AddressWindowTest, EnterMovesAlongTheChain)
{
    Open("");
    window->show();
    // A widget reports focus only in an active window, so without this wait the hasFocus checks
    // below could fail for no reason of the chain's own.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const char* chain[] = {"Text2", "Text3", "Text4", "Text10", "Text5", "Text6", "Text7", "Text8"};
    // Stops one short of the end because each round looks at the box after its own: eight names
    // give seven steps. The last box, Text8, leads into the notes and is checked separately.
    for (size_t i = 0; i + 1 < std::size(chain); ++i) {
        auto* from = FindWidget<QLineEdit>(*window, chain[i]);
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_TRUE(FindWidget<QLineEdit>(*window, chain[i + 1])->hasFocus()) << chain[i];
    }
    const QList<QLineEdit*> notes = window->findChildren<QLineEdit*>("Text9");
    FindWidget<QLineEdit>(*window, "Text8")->setFocus();
    QTest::keyClick(FindWidget<QLineEdit>(*window, "Text8"), Qt::Key_Return);
    EXPECT_TRUE(notes[0]->hasFocus());
    // The last note ends the chain at the save button, so a record can be entered and saved from
    // the keyboard.
    notes[3]->setFocus();
    QTest::keyClick(notes[3], Qt::Key_Return);
    EXPECT_TRUE(FindWidget<QPushButton>(*window, "Command3")->hasFocus());
}

TEST_F(AddressWindowTest, TypingStopsAtTheSlotWidthInBytes)
{
    Open("");
    // One key more than fits: of 41 letters the box keeps 40 and drops the last. Text2 likewise
    // keeps two of three.
    QTest::keyClicks(FindWidget<QLineEdit>(*window, "Text4"), QString(41, 'a'));
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text4")->text(), QString(40, 'a'));
    QTest::keyClicks(FindWidget<QLineEdit>(*window, "Text2"), "S12");
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text2")->text(), "S1");
    for (const QChar c : QString::fromUtf8("一二三四五")) {  // keyClicks takes Latin-1 only
        // The event carries the character as its text with no real key code, and goes straight to
        // the box. Each of these characters takes two bytes in CP932, so four fill the eight bytes
        // and the fifth is refused.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(FindWidget<QLineEdit>(*window, "Text7"), &press);
    }
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text7")->text(), QString::fromUtf8("一二三四"));
}

TEST_F(AddressWindowTest, ClipboardMenu)
{
    Open(FixtureBytes({"山田太郎"}));
    click("Command1");
    FindWidget<QLineEdit>(*window, "Text4")->setSelection(0, 2);
    FindWidget<QAction>(*window, "COPY")->trigger();
    EXPECT_EQ(world.clipboard.text, "山田");
    // Copy leaves the selection in place, so cut removes the same two characters and the other two
    // remain.
    FindWidget<QAction>(*window, "KIRITORI")->trigger();
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text4")->text(), "太郎");

    // The address box holds a single line, so the CR LF pair has to arrive as one blank.
    world.clipboard.text = "東京都\r\n千代田区";
    window->findChildren<QAction*>("HARITUKE")[5]->trigger();  // address
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text8")->text(), "東京都 千代田区");
}

TEST_F(AddressWindowTest, SearchThatFindsNothingDoesNotLetSaveOverwrite)
{
    Open(FixtureBytes({"one", "two"}));
    click("Command1");
    // The input answers the search prompt, the OK after it the message that nothing was found.
    world.dialogs.inputs = {"nowhere"};
    world.dialogs.answers = {DialogAnswer::Ok};
    click("Command2");
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"見つかりません"});
    // The failed search leaves the number at 2 while the other boxes still show record 1. A save
    // now would put "one" over "two", so save has to ask first, and Cancel must leave record 2 as
    // it was.
    EXPECT_EQ(box("Text1"), "2");
    EXPECT_EQ(box("Text4"), "one");
    world.dialogs.answers = {DialogAnswer::Cancel};
    click("Command3");
    EXPECT_EQ(NameOf(window->Book().File(), 2), "two");
    EXPECT_EQ(box("Text4"), "one");
}

TEST_F(AddressWindowTest, NewSaveDeleteOutputAndHelp)
{
    Open("");
    click("Command6");
    EXPECT_EQ(box("Text1"), "1");
    FindWidget<QLineEdit>(*window, "Text4")->setText("first");
    click("Command3");
    click("Command6");
    FindWidget<QLineEdit>(*window, "Text4")->setText("second");
    // Output comes before save here: the CSV gets one line made from the boxes, with the name as
    // third field, and nothing of record 1.
    click("Command11");
    click("Command3");
    EXPECT_EQ(window->Book().File().RecordCount(), 2);
    EXPECT_EQ(ReadCp932Lines("JYUSHO.CSV"),
              std::vector<std::string>{R"("","","second","","","","","","","","","","","","")"});
    click("Command1");  // after saving record 2 there is nothing further
    click("Command5");
    EXPECT_EQ(box("Text4"), "first");
    world.dialogs.answers = {DialogAnswer::Ok};
    click("Command7");
    EXPECT_EQ(box("Text4"), "second");
    // Deleting keeps the record's place in the file: number 1 can still be read but is no longer
    // live, and the window moves on to the next live record.
    EXPECT_FALSE(IsLive(*window->Book().File().ReadRecord(1)));

    FindWidget<QAction>(*window, "SETUMEI")->trigger();
    EXPECT_EQ(world.help.opened, std::vector<std::string>{"MEIBOROK.HLP"});
    click("Command4");
    EXPECT_FALSE(window->Book().File().IsOpen());
}

namespace {

// A way away from the shown record, and the answers it asks for once the question about
// unsaved changes has been answered Yes or No.
struct WayAway {
    const char* name;
    std::function<void(TestWorld&, AddressBookWindow&)> go;
    std::vector<DialogAnswer> afterwards;
    // True when the way ends with the window closed, so that it must be hidden after No or Yes.
    // After Cancel it stays visible in any case.
    bool closes;
};

}  // namespace

TEST_F(AddressWindowTest, EveryWayAwayFromAChangedRecordAsksWhetherToSaveIt)
{
    const auto press = [](const char* name) {
        // The name is captured by value because the returned function runs long after press has
        // ended.
        return [name](TestWorld&, AddressBookWindow& w) { FindWidget<QPushButton>(w, name)->click(); };
    };
    const WayAway ways[] = {
        {"▽", press("Command1"), {}, false},
        {"△", press("Command5"), {}, false},
        {"jump",
         [](TestWorld&, AddressBookWindow& w) {
             auto* number = FindWidget<QLineEdit>(w, "Text1");
             number->setText("3");
             QTest::keyClick(number, Qt::Key_Return);
         },
         {},
         false},
        {"search",
         [](TestWorld& world, AddressBookWindow& w) {
             world.dialogs.inputs = {"three"};
             FindWidget<QPushButton>(w, "Command2")->click();
         },
         {DialogAnswer::No},  // "次を検索をしますか？"
         false},
        {"new", press("Command6"), {}, false},
        {"sender labels",
         [](TestWorld& world, AddressBookWindow& w) {
             world.dialogs.inputs = {"1"};
             FindWidget<QAction>(w, "SASIDASHI")->trigger();
         },
         {},
         false},
        {"終了", press("Command4"), {}, true},
        {"frame", [](TestWorld&, AddressBookWindow& w) { w.close(); }, {}, true},
        {"Esc",
         [](TestWorld&, AddressBookWindow& w) {
             // The key press is sent to the window itself, not to a box, once the window is
             // active.
             w.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
             QTest::keyClick(&w, Qt::Key_Escape);
         },
         {},
         true},
    };
    // Nine ways with three answers each make 27 rounds, each starting from a new file and window.
    for (const WayAway& way : ways) {
        for (const DialogAnswer answer : {DialogAnswer::Cancel, DialogAnswer::No, DialogAnswer::Yes}) {
            const std::string label =
                std::string(way.name) + " answered " + std::to_string(static_cast<int>(answer));
            // Messages pile up over the rounds, and messages[0] below must be the question of this
            // one.
            world.dialogs.messages.clear();
            Open(FixtureBytes({"one", "two", "three"}));
            window->show();
            // Two steps lead from the blank start to record 2 of 3, which has a neighbour on both
            // sides for the step buttons.
            click("Command1");
            click("Command1");
            auto* phone = FindWidget<QLineEdit>(*window, "Text5");
            phone->setFocus();
            QTest::keyClicks(phone, "03-1234");

            world.dialogs.answers = {answer};
            // Cancel stops the way before its own questions, so their answers are queued only for
            // No and Yes; left over, they would fail the check for an empty queue.
            if (answer != DialogAnswer::Cancel)
                world.dialogs.answers.insert(world.dialogs.answers.end(), way.afterwards.begin(),
                                             way.afterwards.end());
            way.go(world, *window);

            ASSERT_FALSE(world.dialogs.messages.empty()) << label;
            EXPECT_EQ(world.dialogs.messages[0].text, "変更を保存しますか？") << label;
            EXPECT_EQ(world.dialogs.messages[0].buttons, DialogButtons::YesNoCancel) << label;
            // Read afresh: a closed window has closed its file.
            AddressFile file;
            ASSERT_TRUE(file.Open("JYUSHO.DAT"));
            const std::string stored = DecodeRecord(*file.ReadRecord(2))[AddressField::Phone1];
            // Record 2 started without a phone number, so anything but an empty field after No or
            // Cancel means the change was written anyway.
            EXPECT_EQ(stored, answer == DialogAnswer::Yes ? "03-1234" : "") << label;
            if (answer == DialogAnswer::Cancel) {
                EXPECT_TRUE(window->isVisible()) << label;
                EXPECT_EQ(box("Text5"), "03-1234") << label;
                EXPECT_EQ(box("Text4"), "two") << label;
                EXPECT_EQ(world.state.CurrentRecordNo, 2) << label;
            } else {
                EXPECT_EQ(window->isVisible(), !way.closes) << label;
                if (!way.closes) EXPECT_NE(box("Text4"), "two") << label << ": moved on";
            }
            // An unused answer would mean that an expected question was never asked.
            EXPECT_TRUE(world.dialogs.answers.empty()) << label;
            window.reset();
        }
    }

    // Nothing changed: nothing is asked.
    world.dialogs.messages.clear();
    Open(FixtureBytes({"one", "two"}));
    // Steps to 1, to 2, back to 1, on to a blank new record and out. Nothing was typed, so even
    // the untouched new record closes without a question.
    click("Command1");
    click("Command1");
    click("Command5");
    click("Command6");
    click("Command4");
    EXPECT_TRUE(world.dialogs.messages.empty());
}
