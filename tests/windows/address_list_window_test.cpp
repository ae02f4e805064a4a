/*
 * Tests the address list: a selection window takes the conditions, the list window it opens shows
 * matching records page by page, and a picked line goes back to the address book. Both windows are
 * modal, so the click that opens one does not return until it is closed. For that reason a test
 * sets up a ModalScript before the click, with steps that act on the window while it is up, and
 * checks Done afterwards. The scan shares the current record number with the address book, which
 * is why several tests go on to press save.
 */
#include "windows/address_list_window.h"

#include <QListWidget>
#include <QTest>

#include "tests/support/find_widget.h"
#include "tests/windows/address_window_fixture.h"
#include "tests/windows/modal_script.h"
#include "windows/address_list_selection_window.h"

namespace {

// Bytes of count live records named n1, n2 and so on, so a name tells its record number.
std::string Numbered(int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back("n" + std::to_string(i));
    return FixtureBytes(names);
}

// What a shown page held.
struct Seen {
    QString caption, note;
    int lines = 0;
};

class AddressListTest : public AddressWindowTest {
protected:
    void OpenSelection(const std::string& bytes)
    {
        Open(bytes);
        selection = std::make_unique<AddressListSelectionWindow>(world.context, *window);
    }
    // A step that notes the page and then clicks the given buttons of the list window.
    ModalScript<AddressListWindow>::Step Look(std::vector<const char*> buttons)
    {
        // The step runs after Look has returned, so it holds its own copy of the button names.
        return [this, buttons](AddressListWindow& list) {
            // Noted before the clicks, because they turn the page or close the window.
            seen.push_back({list.windowTitle(), FindWidget<QLineEdit>(list, "Text1")->text(),
                            FindWidget<QListWidget>(list, "List1")->count()});
            for (const char* name : buttons) FindWidget<QPushButton>(list, name)->click();
        };
    }

    std::unique_ptr<AddressListSelectionWindow> selection;
    std::vector<Seen> seen;
};

}  // namespace

TEST_F(AddressListTest, SevenHundredRecordsPageByPage)
{
    OpenSelection(Numbered(700));
    EXPECT_EQ(selection->objectName(), "TOMOKA12");
    EXPECT_EQ(selection->windowTitle(), "住所一覧");
    EXPECT_EQ(FindWidget<QPushButton>(*selection, "Command1")->text(), "表示開始");
    EXPECT_EQ(FindWidget<QPushButton>(*selection, "Command3")->text(), "ﾗﾍﾞﾙ印刷 ");
    EXPECT_EQ(FindWidget<QPushButton>(*selection, "Command2")->text(), "終了");
    // The steps go forward, back, forward and forward again to the last page. There the fifth
    // tries to go on, which only brings a message, and then goes back; the sixth closes the list.
    ModalScript<AddressListWindow> script({
        Look({"Command2"}),
        Look({"Command1"}),
        Look({"Command2"}),
        Look({"Command2"}),
        Look({"Command2", "Command1"}),
        Look({"Command3"}),
    });
    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(*selection, "Command1")->click();
    ASSERT_TRUE(script.Done());
    // 700 records in pages of 300 leave 100 for page 3. Going back from that short page shows 102
    // to 401, again 300 records, and not the 301 to 600 seen on the way forward.
    const std::vector<std::pair<const char*, int>> expected = {
        {"住所録一覧    頁:1          1～300", 300},   {"住所録一覧    頁:2          301～600", 300},
        {"住所録一覧    頁:1          1～300", 300},   {"住所録一覧    頁:2          301～600", 300},
        {"住所録一覧    頁:3          601～700", 100}, {"住所録一覧    頁:2          102～401", 300},
    };
    // Must hold before the loop, which indexes expected by the position in seen.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].caption, QString::fromUtf8(expected[i].first)) << i;
        EXPECT_EQ(seen[i].lines, expected[i].second) << i;
        // Index 4 is page 3, the only page seen with nothing after it.
        EXPECT_EQ(seen[i].note, i == 4 ? "" : "次頁あります") << i;
    }
    ASSERT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_EQ(world.dialogs.messages[0].text, "次頁はありません");
    EXPECT_EQ(world.dialogs.messages[0].title, "一覧表示");
    EXPECT_EQ(world.dialogs.messages[0].icon, DialogIcon::Exclamation);
    EXPECT_EQ(selection->result(), QDialog::Accepted) << "the selection closes with the list";
    // These boxes agree with the page shown last: its end, 401, and its 300 lines.
    EXPECT_EQ(FindWidget<QLineEdit>(*selection, "Text7")->text(), "401");
    EXPECT_EQ(FindWidget<QLineEdit>(*selection, "Text8")->text(), "300");
}

TEST_F(AddressListTest, ASmallFileHasNoOtherPageAndAnEmptyPageKeepsTheCaption)
{
    OpenSelection(Numbered(10));
    FindWidget<QLineEdit>(*selection, "Text5")->setText("n1");
    // A single step is enough: with no other page to go to, both page buttons only raise a
    // message, and the third closes the list.
    ModalScript<AddressListWindow> script({Look({"Command1", "Command2", "Command3"})});
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    FindWidget<QPushButton>(*selection, "Command1")->click();
    ASSERT_TRUE(script.Done());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].lines, 2) << "n1 and n10";
    // The caption gives the records looked through, 1 to 10, not the two that matched.
    EXPECT_EQ(seen[0].caption, "住所録一覧    頁:1          1～10");
    EXPECT_EQ(seen[0].note, "");
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"前頁はありません", "次頁はありません"}));

    FindWidget<QLineEdit>(*selection, "Text5")->setText("none");
    ModalScript<AddressListWindow> empty({Look({"Command3"})});
    FindWidget<QPushButton>(*selection, "Command1")->click();
    ASSERT_EQ(seen.size(), 2u);
    // Without a match there is no range to show, so the window keeps its plain title and an empty
    // list.
    EXPECT_EQ(seen[1].caption, "住所一覧");
    EXPECT_EQ(seen[1].lines, 0);
}

TEST_F(AddressListTest, APickedLineIsShownInTheAddressBookAndCanBeSaved)
{
    Open(FixtureBytes({"山田", "-消去", "鈴木", "佐藤"}));
    // Two scripts for two nested windows: this one presses start in the selection, which opens the
    // list that the next one handles. Both must exist before Command9 is clicked.
    ModalScript<AddressListSelectionWindow> chooser(
        {[](AddressListSelectionWindow& s) { FindWidget<QPushButton>(s, "Command1")->click(); }});
    ModalScript<AddressListWindow> pick({[](AddressListWindow& list) {
        EXPECT_TRUE(
            FindWidget<QListWidget>(list, "List1")->item(1)->text().startsWith(QString::fromUtf8("  鈴木  ")))
            << "blank ID, blank, name";
        // Row 1 is the second line but record 3, since the deleted record 2 has no line. The pick
        // must go by the record number, not by the row.
        FindWidget<QListWidget>(list, "List1")->setCurrentRow(1);
        emit FindWidget<QListWidget>(list, "List1")
            ->itemClicked(FindWidget<QListWidget>(list, "List1")->item(1));
    }});
    click("Command9");
    ASSERT_TRUE(chooser.Done());
    ASSERT_TRUE(pick.Done());
    EXPECT_EQ(box("Text1"), "3");
    EXPECT_EQ(box("Text4"), "鈴木");
    EXPECT_EQ(world.state.CurrentRecordNo, 3);
    FindWidget<QLineEdit>(*window, "Text5")->setText("03");
    click("Command3");
    EXPECT_TRUE(world.dialogs.messages.empty()) << "the boxes show record 3: no question";
    EXPECT_EQ(DecodeRecord(*window->Book().File().ReadRecord(3))[AddressField::Phone1], "03");
}

TEST_F(AddressListTest, TheListOpensOnlyAfterAChangedRecordIsSavedOrDropped)
{
    Open(FixtureBytes({"山田", "鈴木"}));
    click("Command1");
    FindWidget<QLineEdit>(*window, "Text5")->setText("03");
    // Cancel: the list does not open and the change stays.
    {
        // The block ends this script, which never ran, before a second one for the same window
        // type is set up.
        ModalScript<AddressListSelectionWindow> chooser(
            {[](AddressListSelectionWindow& s) { FindWidget<QPushButton>(s, "Command2")->click(); }});
        world.dialogs.answers = {DialogAnswer::Cancel};
        click("Command9");
        // The script not having run shows that the selection never opened.
        EXPECT_FALSE(chooser.Done());
        EXPECT_EQ(world.dialogs.Texts(), std::vector<std::string>{"変更を保存しますか？"});
        EXPECT_EQ(box("Text5"), "03");
    }
    // Yes: the change is saved, then the picked record is shown.
    ModalScript<AddressListSelectionWindow> chooser(
        {[](AddressListSelectionWindow& s) { FindWidget<QPushButton>(s, "Command1")->click(); }});
    ModalScript<AddressListWindow> pick({[](AddressListWindow& list) {
        FindWidget<QListWidget>(list, "List1")->setCurrentRow(1);
        emit FindWidget<QListWidget>(list, "List1")
            ->itemClicked(FindWidget<QListWidget>(list, "List1")->item(1));
    }});
    world.dialogs.answers = {DialogAnswer::Yes};
    click("Command9");
    ASSERT_TRUE(pick.Done());
    // The change went to record 1, where it was typed, although the window already shows record 2.
    EXPECT_EQ(DecodeRecord(*window->Book().File().ReadRecord(1))[AddressField::Phone1], "03");
    EXPECT_EQ(box("Text4"), "鈴木");
}

TEST_F(AddressListTest, ClosingTheListLeavesSaveAskingAboutTheScanPosition)
{
    Open(FixtureBytes({"山田", "鈴木"}));
    click("Command1");
    ModalScript<AddressListSelectionWindow> chooser(
        {[](AddressListSelectionWindow& s) { FindWidget<QPushButton>(s, "Command1")->click(); }});
    ModalScript<AddressListWindow> close(
        {[](AddressListWindow& list) { FindWidget<QPushButton>(list, "Command3")->click(); }});
    click("Command9");
    ASSERT_TRUE(close.Done());
    EXPECT_EQ(box("Text4"), "山田");
    // The scan stopped one past the last of two records while the boxes still show record 1.
    // Saving without a question would add that record a second time.
    EXPECT_EQ(world.state.CurrentRecordNo, 3);
    world.dialogs.answers = {DialogAnswer::Cancel};
    click("Command3");
    EXPECT_EQ(window->Book().File().RecordCount(), 2) << "record 1 is not appended as record 3";
}

TEST_F(AddressListTest, LabelsForEveryMatch)
{
    world.state.print.LabelLayout = {70, 0, 0, 20, 1, 10, 3, 2, 0, 0};
    OpenSelection(FixtureBytes({"山田", "鈴木", "-山本", "山口"}));
    FindWidget<QLineEdit>(*selection, "Text5")->setText("山");
    // Cancel first: nothing is printed and the selection stays open, so the same button can be
    // tried again.
    world.dialogs.answers = {DialogAnswer::Cancel};
    FindWidget<QPushButton>(*selection, "Command3")->click();
    EXPECT_TRUE(world.printer.jobs.empty());
    EXPECT_NE(selection->result(), QDialog::Accepted);

    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(*selection, "Command3")->click();
    // One question from each click; messages were not cleared in between.
    ASSERT_EQ(world.dialogs.messages.size(), 2u);
    EXPECT_EQ(world.dialogs.messages[1].text, "ﾋｯﾄしたﾃﾞｰﾀをすべて印刷しますか？");
    EXPECT_EQ(world.dialogs.messages[1].title, "ラベル印刷");
    ASSERT_EQ(world.printer.jobs.size(), 1u);
    // The deleted record is passed over, so the first and last match stand side by side. The
    // length counts UTF-8 bytes: 10 for each name with its title and 15 blanks between make 35.
    EXPECT_EQ(world.printer.jobs[0][6].substr(0, 35), "山田 様" + std::string(15, ' ') + "山口 様");
    EXPECT_EQ(selection->result(), QDialog::Accepted);
    // Printing leaves the last match in the boxes but no number, so they are not tied to a record.
    EXPECT_EQ(box("Text4"), "山口");
    EXPECT_EQ(box("Text1"), "");
}

TEST_F(AddressListTest, EnterMovesDownTheConditionsAndCopiesTheStartId)
{
    OpenSelection("");
    selection->show();
    selection->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(selection.get()));
    FindWidget<QLineEdit>(*selection, "Text1")->setFocus();
    QTest::keyClicks(FindWidget<QLineEdit>(*selection, "Text1"), "1");
    QLineEdit* const chain[] = {
        FindWidget<QLineEdit>(*selection, "Text1"), FindWidget<QLineEdit>(*selection, "Text2"),
        FindWidget<QLineEdit>(*selection, "Text3"), FindWidget<QLineEdit>(*selection, "Text4"),
        FindWidget<QLineEdit>(*selection, "Text5"), FindWidget<QLineEdit>(*selection, "Text6")};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(chain[i], Qt::Key_Return);
        QWidget* expected =
            i < 5 ? static_cast<QWidget*>(chain[i + 1]) : FindWidget<QPushButton>(*selection, "Command1");
        EXPECT_EQ(QApplication::focusWidget(), expected) << i;
    }
    EXPECT_EQ(FindWidget<QLineEdit>(*selection, "Text2")->text(), "1");
    FindWidget<QLineEdit>(*selection, "Text2")->setText("5");
    FindWidget<QLineEdit>(*selection, "Text2")->setFocus();
    QTest::keyClick(FindWidget<QLineEdit>(*selection, "Text2"), Qt::Key_Return);
    EXPECT_EQ(FindWidget<QLineEdit>(*selection, "Text2")->text(), "5")
        << "only an empty end ID takes the start ID";
}

TEST_F(AddressListTest, TheListTakesTheWindowSizeLessItsMargins)
{
    Open(Numbered(3));
    // Declared before the window that is given it, so it is destroyed after it.
    ListPage page;
    AddressListWindow list(world.context, *window, page);
    list.resize(600, 400);
    list.show();
    // The margins are 52 pixels in height and 10 in width, so 600 by 400 leaves a list of 590 by
    // 348.
    EXPECT_EQ(FindWidget<QListWidget>(list, "List1")->height(), 400 - 52);
    EXPECT_EQ(FindWidget<QListWidget>(list, "List1")->width(), 600 - 10);
    const QSize before = FindWidget<QListWidget>(list, "List1")->size();
    // At 15 twips to the pixel, 120 by 100 is 1800 by 1500 twips, under the limit in both
    // directions.
    list.resize(120, 100);  // below 2000 twips: the list keeps its size
    EXPECT_EQ(FindWidget<QListWidget>(list, "List1")->size(), before);
}
