#include "windows/schedule_review_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <functional>

#include "schedule/schedule_line.h"
#include "tests/support/find_widget.h"
#include "tests/support/full_disk.h"
#include "tests/support/schedule_world.h"
#include "windows/archive_viewer_window.h"
#include "windows/schedule_entry_window.h"
#include "windows/schedule_tidy_window.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kRange = "1999/12/28~2000/01/03 年末年始の旅行";

class ScheduleReviewWindowTest : public ScheduleWorldTest {
protected:
    void Open(const Lines& file)
    {
        WriteCp932Lines("TEST.SCH", file);
        Open();
    }
    void Open()
    {
        window = std::make_unique<ScheduleReviewWindow>(world.context);
        window->show();
    }
    static Lines Texts(const QListWidget* list)
    {
        Lines lines;
        for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
        return lines;
    }
    static void Click(QListWidget* list, int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    std::unique_ptr<ScheduleReviewWindow> window;
};

TEST_F(ScheduleReviewWindowTest, OpenShowsSortedListsTodayAndTheCalendar)
{
    Open({kAppointmentMarker, "1999/12/31 c", kAppointmentMarker, "1999/12/01 a", "", kXdayMarker,
          "2000/02/01 y", "2000/01/01 x", kAnniversaryMarker, "1970/05/05 birthday"});
    EXPECT_EQ(window->objectName(), "TOMOKA5");
    EXPECT_EQ(Texts(FindWidget<QListWidget>(*window, "List1")), (Lines{"1999/12/01 a", "1999/12/31 c"}));
    EXPECT_EQ(Texts(FindWidget<QListWidget>(*window, "List2")), (Lines{"2000/01/01 x", "2000/02/01 y"}));
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text4")->text(), "1999-12-25");
    EXPECT_EQ(window->focusWidget(), FindWidget<QLineEdit>(*window, "Text1"));

    EXPECT_EQ(window->findChildren<QLabel*>("Label3").size(), 111);
    EXPECT_EQ(window->findChildren<QLabel*>("Label2").size(), 21);
    EXPECT_EQ(FindWidget<QLabel>(*window, "Label2", 7)->text(), "日");
    EXPECT_EQ(FindWidget<QLabel>(*window, "Label2", 20)->text(), "土");
    EXPECT_EQ(FindWidget<QLabel>(*window, "Label3", 40)->property("index").toInt(), 40);
    EXPECT_EQ(FindWidget<QPushButton>(*window, "Command6", 0)->text(), "1999/11");
    EXPECT_EQ(FindWidget<QPushButton>(*window, "Command6", 1)->text(), "1999/12");
    EXPECT_EQ(FindWidget<QPushButton>(*window, "Command6", 2)->text(), "2000/1");
    // 5 December 1999, a Sunday, is tinted; 4 December, a Saturday, is not.
    EXPECT_EQ(FindWidget<QLabel>(*window, "Label3", 37 + 7)->text(), " 5");
    EXPECT_EQ(FindWidget<QLabel>(*window, "Label3", 37 + 7)->palette().color(QPalette::Window),
              QColor(255, 192, 192));
    EXPECT_EQ(FindWidget<QLabel>(*window, "Label3", 37 + 6)->palette().color(QPalette::Window),
              QColor(224, 224, 224));

    FindWidget<QPushButton>(*window, "Command8")->click();
    EXPECT_EQ(FindWidget<QPushButton>(*window, "Command6", 1)->text(), "2000/1");
    FindWidget<QPushButton>(*window, "Command7")->click();
    FindWidget<QPushButton>(*window, "Command7")->click();
    EXPECT_EQ(FindWidget<QPushButton>(*window, "Command6", 1)->text(), "1999/11");
}

TEST_F(ScheduleReviewWindowTest, ClickSplitsARangeLineAndChangeGivesItBack)
{
    Open({"1999/12/01 a", kRange, "2000/02/01 b"});
    Click(FindWidget<QListWidget>(*window, "List1"), 1);
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text1")->text(), "1999/12/28");
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text2")->text(), "2000/01/03");
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text3")->text(), "年末年始の旅行");
    FindWidget<QPushButton>(*window, "Command2")->click();
    EXPECT_EQ(Texts(FindWidget<QListWidget>(*window, "List1")),
              (Lines{"1999/12/01 a", kRange, "2000/02/01 b"}));
    EXPECT_TRUE(FindWidget<QLineEdit>(*window, "Text1")->text().isEmpty());

    Click(FindWidget<QListWidget>(*window, "List1"), 0);
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text1")->text(), "1999/12/01");
    EXPECT_TRUE(FindWidget<QLineEdit>(*window, "Text2")->text().isEmpty());
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text3")->text(), "a");
    FindWidget<QLineEdit>(*window, "Text3")->setText("changed");
    FindWidget<QPushButton>(*window, "Command2")->click();
    EXPECT_EQ(Texts(FindWidget<QListWidget>(*window, "List1")),
              (Lines{"1999/12/01 changed", kRange, "2000/02/01 b"}));
}

TEST_F(ScheduleReviewWindowTest, TypedTextInTheBoxesIsAskedAboutBeforeItIsReplaced)
{
    const Lines file = {kAppointmentMarker, "1999/12/01 a", "1999/12/31 c", kXdayMarker, "2000/01/01 x"};
    const auto edit = [this] {
        Click(FindWidget<QListWidget>(*window, "List1"), 0);
        auto* content = FindWidget<QLineEdit>(*window, "Text3");
        content->setFocus();
        QTest::keyClicks(content, "b");
    };
    const auto lists = [this] {
        return std::pair(Texts(FindWidget<QListWidget>(*window, "List1")),
                         Texts(FindWidget<QListWidget>(*window, "List2")));
    };
    const auto asked = [this] {
        return !world.dialogs.messages.empty() &&
               world.dialogs.messages.back().text == "変更を保存しますか？" &&
               world.dialogs.messages.back().buttons == DialogButtons::YesNoCancel;
    };

    // Another line chosen: Cancel keeps the typed text and the line it belongs to.
    Open(file);
    edit();
    world.dialogs.answers = {DialogAnswer::Cancel};
    Click(FindWidget<QListWidget>(*window, "List2"), 0);
    EXPECT_TRUE(asked());
    EXPECT_EQ(world.dialogs.messages.size(), 1u) << "one question for one click";
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text3")->text(), "ab");
    EXPECT_TRUE(FindWidget<QListWidget>(*window, "List2")->selectedItems().isEmpty());
    // No shows the chosen line; the list keeps the line as it was.
    world.dialogs.answers = {DialogAnswer::No};
    Click(FindWidget<QListWidget>(*window, "List1"), 1);
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text3")->text(), "c");
    EXPECT_EQ(lists().first, (Lines{"1999/12/01 a", "1999/12/31 c"}));
    // Yes changes the line, then shows the chosen one, which "予定変更･追加" then changes.
    Click(FindWidget<QListWidget>(*window, "List1"), 0);
    QTest::keyClicks(FindWidget<QLineEdit>(*window, "Text3"), "b");
    world.dialogs.answers = {DialogAnswer::Yes};
    Click(FindWidget<QListWidget>(*window, "List1"), 1);
    EXPECT_EQ(lists().first, (Lines{"1999/12/01 ab", "1999/12/31 c"}));
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text3")->text(), "c");
    QTest::keyClicks(FindWidget<QLineEdit>(*window, "Text3"), "d");
    FindWidget<QPushButton>(*window, "Command2")->click();
    EXPECT_EQ(lists().first, (Lines{"1999/12/01 ab", "1999/12/31 cd"}));
    EXPECT_TRUE(world.dialogs.answers.empty());

    // "結果保存" with typed text: Yes saves it with the lists.
    world.dialogs.messages.clear();
    Open(file);
    edit();
    world.dialogs.answers = {DialogAnswer::Yes};
    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_TRUE(asked());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ReadCp932Lines("TEST.SCH"),
              (Lines{kAppointmentMarker, "1999/12/01 ab", "1999/12/31 c", kXdayMarker, "2000/01/01 x"}));

    // "中止", Esc and the frame: Cancel stays, No closes without writing, Yes writes and closes.
    const std::function<void()> ways[] = {
        [this] { FindWidget<QPushButton>(*window, "Command4")->click(); },
        [this] {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            QTest::keyClick(window.get(), Qt::Key_Escape);
        },
        [this] { window->close(); },
    };
    for (const auto& leave : ways) {
        for (const DialogAnswer answer : {DialogAnswer::Cancel, DialogAnswer::No, DialogAnswer::Yes}) {
            const std::string label =
                std::to_string(&leave - ways) + "/" + std::to_string(static_cast<int>(answer));
            WriteCp932Lines("TEST.SCH", file);
            world.dialogs.messages.clear();
            Open();
            edit();
            world.dialogs.answers = {answer};
            leave();
            EXPECT_TRUE(asked()) << label;
            EXPECT_EQ(window->isVisible(), answer == DialogAnswer::Cancel) << label;
            EXPECT_EQ(ReadCp932Lines("TEST.SCH")[1],
                      answer == DialogAnswer::Yes ? "1999/12/01 ab" : "1999/12/01 a")
                << label;
        }
    }

    // Nothing typed: nothing is asked.
    world.dialogs.messages.clear();
    Open(file);
    Click(FindWidget<QListWidget>(*window, "List1"), 0);
    Click(FindWidget<QListWidget>(*window, "List2"), 0);
    FindWidget<QPushButton>(*window, "Command4")->click();
    EXPECT_TRUE(world.dialogs.messages.empty());
}

TEST_F(ScheduleReviewWindowTest, AddPlacesLinesInTextOrder)
{
    Open({"1999/01/01 a", "1999/02/01 b"});
    QTest::keyClicks(FindWidget<QLineEdit>(*window, "Text1"), "1999/01/05");
    FindWidget<QLineEdit>(*window, "Text3")->setText("new");
    FindWidget<QPushButton>(*window, "Command2")->click();

    QTest::keyClicks(FindWidget<QLineEdit>(*window, "Text1"), "12/25");  // no Enter
    FindWidget<QLineEdit>(*window, "Text3")->setText("xmas");
    FindWidget<QPushButton>(*window, "Command2")->click();
    FindWidget<QLineEdit>(*window, "Text3")->setText("no date");
    FindWidget<QPushButton>(*window, "Command2")->click();
    EXPECT_EQ(Texts(FindWidget<QListWidget>(*window, "List1")),
              (Lines{" no date", "1999/01/01 a", "1999/01/05 new", "1999/02/01 b", "1999/12/25 xmas"}));

    FindWidget<QLineEdit>(*window, "Text1")->setText("2000/01/01");
    FindWidget<QPushButton>(*window, "Command5")
        ->click();  // empty content: the focus is left in the content box
    EXPECT_EQ(Texts(FindWidget<QListWidget>(*window, "List2")), (Lines{"2000/01/01 "}));
    EXPECT_EQ(window->focusWidget(), FindWidget<QLineEdit>(*window, "Text3"));
}

TEST_F(ScheduleReviewWindowTest, WrongDatesStopChangeAndEnterEmptiesTheBox)
{
    Open({"1999/01/01 a"});
    FindWidget<QLineEdit>(*window, "Text1")->setText("1999/13/01");
    FindWidget<QPushButton>(*window, "Command2")->click();
    EXPECT_EQ(window->focusWidget(), FindWidget<QLineEdit>(*window, "Text1"));
    FindWidget<QLineEdit>(*window, "Text1")->setText("1999/12/01");
    FindWidget<QLineEdit>(*window, "Text2")->setText("32");
    FindWidget<QPushButton>(*window, "Command2")->click();
    EXPECT_EQ(window->focusWidget(), FindWidget<QLineEdit>(*window, "Text2"));
    EXPECT_EQ(Texts(FindWidget<QListWidget>(*window, "List1")), (Lines{"1999/01/01 a"}));

    FindWidget<QLineEdit>(*window, "Text2")->clear();
    FindWidget<QLineEdit>(*window, "Text1")->setText("1999/13/01");
    QTest::keyClick(FindWidget<QLineEdit>(*window, "Text1"), Qt::Key_Return);
    EXPECT_TRUE(FindWidget<QLineEdit>(*window, "Text1")->text().isEmpty());
    EXPECT_EQ(window->focusWidget(), FindWidget<QLineEdit>(*window, "Text1"));
    EXPECT_EQ(world.stage.speech, " じゃなくて、日付は半角西暦で1999/12/25というふうに入れて欲しいよ");
    QTest::keyClicks(FindWidget<QLineEdit>(*window, "Text1"), "1/5");
    QTest::keyClick(FindWidget<QLineEdit>(*window, "Text1"), Qt::Key_Return);
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text1")->text(), "1999/01/05");
    EXPECT_EQ(window->focusWidget(), FindWidget<QLineEdit>(*window, "Text2"));
    QTest::keyClick(FindWidget<QLineEdit>(*window, "Text2"), Qt::Key_Return);
    EXPECT_EQ(window->focusWidget(), FindWidget<QLineEdit>(*window, "Text3"));
}

TEST_F(ScheduleReviewWindowTest, LineBreaksInTheContentStayInOneLine)
{
    Open({});
    FindWidget<QLineEdit>(*window, "Text1")->setText("1999/12/25");
    world.clipboard.text = "first\r\nsecond\nthird";
    QTest::mouseClick(FindWidget<QLabel>(*window, "Label3", 2), Qt::LeftButton);  // the third cell pastes
    FindWidget<QPushButton>(*window, "Command2")->click();
    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_EQ(ReadCp932Lines("TEST.SCH"),
              (Lines{kAppointmentMarker, "1999/12/25 first second third", kXdayMarker}));
}

TEST_F(ScheduleReviewWindowTest, FirstCalendarCellsCutAndCopy)
{
    Open({});
    FindWidget<QLineEdit>(*window, "Text3")->setText("abcdef");
    FindWidget<QLineEdit>(*window, "Text3")->setSelection(0, 2);
    QTest::mouseClick(FindWidget<QLabel>(*window, "Label3", 1), Qt::LeftButton);
    EXPECT_EQ(world.clipboard.text, "ab");
    QTest::mouseClick(FindWidget<QLabel>(*window, "Label3", 0), Qt::LeftButton);
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text3")->text(), "cdef");
    world.clipboard.text = "unchanged";
    QTest::mouseClick(FindWidget<QLabel>(*window, "Label3", 3), Qt::LeftButton);
    EXPECT_EQ(world.clipboard.text, "unchanged");
}

TEST_F(ScheduleReviewWindowTest, DeleteAsksAndCancelKeeps)
{
    Open({"1999/01/01 a", kXdayMarker, "2000/01/01 x"});
    FindWidget<QPushButton>(*window, "Command3")->click();  // nothing selected: no question
    EXPECT_TRUE(world.dialogs.messages.empty());

    Click(FindWidget<QListWidget>(*window, "List1"), 0);
    world.dialogs.answers = {DialogAnswer::Cancel};
    FindWidget<QPushButton>(*window, "Command3")->click();
    ASSERT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_EQ(world.dialogs.messages[0].text, "予定を削除しますか？");
    EXPECT_EQ(world.dialogs.messages[0].title, "予定削除の確認");
    EXPECT_EQ(world.dialogs.messages[0].buttons, DialogButtons::OkCancel);
    EXPECT_EQ(FindWidget<QListWidget>(*window, "List1")->count(), 1);

    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(*window, "Command3")->click();
    EXPECT_EQ(FindWidget<QListWidget>(*window, "List1")->count(), 0);
    EXPECT_TRUE(FindWidget<QLineEdit>(*window, "Text1")->text().isEmpty());

    Click(FindWidget<QListWidget>(*window, "List2"), 0);
    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(*window, "Command9")->click();
    ASSERT_EQ(world.dialogs.messages.size(), 3u);
    EXPECT_EQ(world.dialogs.messages[2].text, "Ｘdayを削除しますか？");
    EXPECT_EQ(world.dialogs.messages[2].title, "Ｘday削除の確認");
    EXPECT_EQ(FindWidget<QListWidget>(*window, "List2")->count(), 0);
}

TEST_F(ScheduleReviewWindowTest, XdayDoneArchivesAtOnceEvenWhenCancelled)
{
    const Lines file = {kAppointmentMarker, "1999/01/01 a", kXdayMarker, "1999/12/31 x", "2000/01/01 y"};
    Open(file);
    FindWidget<QPushButton>(*window, "Command10")->click();
    EXPECT_TRUE(world.dialogs.messages.empty());
    Click(FindWidget<QListWidget>(*window, "List2"), 0);
    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(*window, "Command10")->click();
    ASSERT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_EQ(world.dialogs.messages[0].text, "Ｘdayを処理済みにしますか？");
    EXPECT_EQ(world.dialogs.messages[0].title, "Ｘday処理済み確認");
    EXPECT_EQ(Texts(FindWidget<QListWidget>(*window, "List2")), (Lines{"2000/01/01 y"}));
    EXPECT_EQ(ReadCp932Lines("TOMOKA.OLD"), (Lines{"1999/12/31 x"}));

    FindWidget<QPushButton>(*window, "Command4")->click();
    EXPECT_EQ(world.stage.speech, "スケジュールの変更を中止よ");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ReadCp932Lines("TEST.SCH"), file);
}

TEST_F(ScheduleReviewWindowTest, XdayDoneKeepsTheLineWhenTheArchiveCannotBeWritten)
{
    ASSERT_EQ(::mkdir("TOMOKA.OLD", 0755), 0);
    Open({kXdayMarker, "1999/12/31 x"});
    Click(FindWidget<QListWidget>(*window, "List2"), 0);
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    FindWidget<QPushButton>(*window, "Command10")->click();
    ASSERT_EQ(world.dialogs.messages.size(), 2u);
    EXPECT_NE(world.dialogs.messages[1].text.find("書き込めなかった"), std::string::npos);
    EXPECT_EQ(Texts(FindWidget<QListWidget>(*window, "List2")), (Lines{"1999/12/31 x"}));
}

TEST_F(ScheduleReviewWindowTest, SaveWritesOneMarkerPerSectionAndKeepsAnniversaries)
{
    Open({kAppointmentMarker, "1999/02/01 b", kAppointmentMarker, "1999/01/01 a", kXdayMarker, "2000/01/01 x",
          kAnniversaryMarker, "1970/05/05 birthday"});
    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_EQ(ReadCp932Lines("TEST.SCH"),
              (Lines{kAppointmentMarker, "1999/01/01 a", "1999/02/01 b", kXdayMarker, "2000/01/01 x",
                     kAnniversaryMarker, "1970/05/05 birthday"}));
    EXPECT_EQ(world.stage.speech, "スケジュールの変更を完了よ");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ScheduleReviewWindowTest, SaveWithoutAFileWritesTheTwoMarkers)
{
    Open();
    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_EQ(ReadCp932Lines("TEST.SCH"), (Lines{kAppointmentMarker, kXdayMarker}));
}

TEST_F(ScheduleReviewWindowTest, AppointmentEnteredMeanwhileSurvivesTheSave)
{
    Open({"1999/01/01 a", "1999/03/01 c"});
    Click(FindWidget<QListWidget>(*window, "List1"), 1);
    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(*window, "Command3")->click();  // delete c in the review window

    ScheduleEntryWindow entry(world.context);
    FindWidget<QLineEdit>(entry, "Text1")->setText("1999/02/01");
    FindWidget<QLineEdit>(entry, "Text3")->setText("entered meanwhile");
    FindWidget<QPushButton>(entry, "Command1")->click();

    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_EQ(ReadCp932Lines("TEST.SCH"),
              (Lines{kAppointmentMarker, "1999/01/01 a", "1999/02/01 entered meanwhile", kXdayMarker}));
}

TEST_F(ScheduleReviewWindowTest, ALargeFileIsShownAndSavedWholeWithAnAppointmentEnteredMeanwhile)
{
    // Over a megabyte, so that the window's records view the file mapped under a lease, which
    // the entry window's append breaks.
    Lines records;
    for (int i = 0; i < 60000; ++i)
        records.push_back("1999/01/" + std::to_string(10 + i % 19) + " 予定 " + std::to_string(i));
    Lines file = {kAppointmentMarker};
    file.insert(file.end(), records.begin(), records.end());
    Open(file);
    std::sort(records.begin(), records.end());
    const auto* list = FindWidget<QListWidget>(*window, "List1");
    EXPECT_EQ(Texts(list), records);

    ScheduleEntryWindow entry(world.context);
    FindWidget<QLineEdit>(entry, "Text1")->setText("1999/02/01");
    FindWidget<QLineEdit>(entry, "Text3")->setText("entered meanwhile");
    FindWidget<QPushButton>(entry, "Command1")->click();
    Click(FindWidget<QListWidget>(*window, "List1"), 59999);
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text3")->text().toStdString(), records.back().substr(11));

    FindWidget<QPushButton>(*window, "Command1")->click();
    Lines saved = {kAppointmentMarker};
    saved.insert(saved.end(), records.begin(), records.end());
    saved.insert(saved.end(), {"1999/02/01 entered meanwhile", kXdayMarker});
    EXPECT_EQ(ReadCp932Lines("TEST.SCH"), saved);
}

TEST_F(ScheduleReviewWindowTest, FailedSaveKeepsTheWindowAndTheLists)
{
    Open({"1999/01/01 a"});
    ASSERT_TRUE(RemoveFile("TEST.SCH"));
    ASSERT_EQ(::mkdir("TEST.SCH", 0755), 0);
    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Texts(FindWidget<QListWidget>(*window, "List1")), (Lines{"1999/01/01 a"}));
    ASSERT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_NE(world.dialogs.messages[0].text.find("保存できなかった"), std::string::npos);
    EXPECT_NE(world.stage.speech, "スケジュールの変更を完了よ");
}

TEST_F(ScheduleReviewWindowTest, SaveIntoAFullDiskKeepsTheWindowTheListsAndTheFile)
{
    FullDisk disk(directory + "/disk");
    world.state.config.ScheduleFileName = disk.Path() + "/TEST.SCH";
    WriteCp932Lines(world.state.config.ScheduleFileName, {kAppointmentMarker, "1999/01/01 a"});
    const std::string old = ReadBytes(world.state.config.ScheduleFileName);
    Open();
    FindWidget<QLineEdit>(*window, "Text1")->setText("1999/12/31");
    FindWidget<QLineEdit>(*window, "Text3")->setText("new");
    FindWidget<QPushButton>(*window, "Command2")->click();
    disk.FillLeaving(0);
    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Texts(FindWidget<QListWidget>(*window, "List1")), (Lines{"1999/01/01 a", "1999/12/31 new"}));
    ASSERT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_NE(world.dialogs.messages[0].text.find("保存できなかった"), std::string::npos);
    EXPECT_EQ(world.stage.speech, "スケジュールを保存できなかったよ");
    EXPECT_EQ(ReadBytes(world.state.config.ScheduleFileName), old);
}

TEST_F(ScheduleReviewWindowTest, UnencodableTextIsWrittenOnlyAfterAsking)
{
    Open({"1999/01/01 a"});
    FindWidget<QLineEdit>(*window, "Text1")->setText("1999/01/02");
    FindWidget<QLineEdit>(*window, "Text3")->setText("絵文字😀");
    FindWidget<QPushButton>(*window, "Command2")->click();
    world.dialogs.answers = {DialogAnswer::Cancel};
    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ReadCp932Lines("TEST.SCH"), (Lines{"1999/01/01 a"}));
    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_EQ(ReadCp932Lines("TEST.SCH"),
              (Lines{kAppointmentMarker, "1999/01/01 a", "1999/01/02 絵文字?", kXdayMarker}));
}

TEST_F(ScheduleReviewWindowTest, TidyWindowArchivesPastLines)
{
    Open({"1999/12/24 a", "1999/12/25 b", "1999/12/20~1999/12/26 c", "1999/12/20~1999/12/24 d", kXdayMarker,
          "1999/12/01 x"});
    ScheduleTidyWindow* tidy = window->OpenTidyWindow();
    EXPECT_EQ(tidy->objectName(), "TOMOKA8");
    EXPECT_EQ(tidy->windowTitle(), "旧データの整理");
    FindWidget<QPushButton>(*tidy, "Command1")->click();
    EXPECT_FALSE(tidy->isVisible());
    EXPECT_EQ(Texts(FindWidget<QListWidget>(*window, "List1")),
              (Lines{"1999/12/20~1999/12/26 c", "1999/12/25 b"}));
    EXPECT_EQ(ReadCp932Lines("TOMOKA.OLD"), (Lines{"1999/12/20~1999/12/24 d", "1999/12/24 a"}));

    FindWidget<QPushButton>(*window->OpenTidyWindow(), "Command2")->click();
    EXPECT_EQ(FindWidget<QListWidget>(*window, "List2")->count(), 0);
    FindWidget<QPushButton>(*window->OpenTidyWindow(), "Command3")->click();
    EXPECT_EQ(ReadCp932Lines("TOMOKA.OLD").size(), 3u);
}

TEST_F(ScheduleReviewWindowTest, TheTidyWindowClosesWithTheReviewWindow)
{
    Open({"1999/12/24 a"});
    window->show();
    ScheduleTidyWindow* tidy = window->OpenTidyWindow();
    ASSERT_TRUE(tidy->isVisible());
    FindWidget<QPushButton>(*window, "Command4")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(tidy->isVisible());
}

TEST_F(ScheduleReviewWindowTest, TidyWindowKeepsLinesWhenTheArchiveCannotBeWritten)
{
    ASSERT_EQ(::mkdir("TOMOKA.OLD", 0755), 0);
    Open({"1999/12/24 a"});
    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(*window->OpenTidyWindow(), "Command1")->click();
    EXPECT_EQ(Texts(FindWidget<QListWidget>(*window, "List1")), (Lines{"1999/12/24 a"}));
    ASSERT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_EQ(world.dialogs.messages[0].title, "旧データの整理");
}

TEST_F(ScheduleReviewWindowTest, HelpOpensTheHelpFile)
{
    Open();
    FindWidget<QAction>(*window, "HELP")->trigger();
    EXPECT_EQ(world.help.opened, (Lines{"TOMOKA.HLP"}));
}

class ArchiveViewerWindowTest : public WorldTest {
protected:
    QAction* Item(const ArchiveViewerWindow& viewer, const QString& text)
    {
        for (QAction* action : viewer.findChildren<QAction*>())
            if (action->text() == text) return action;
        return nullptr;
    }
};

TEST_F(ArchiveViewerWindowTest, ShowsTheArchiveAndWritesNothingWithoutCutOrPaste)
{
    const Lines archive = {"1999/01/01 一", "1999/01/02 二", "1999/01/03 三"};
    WriteCp932Lines("TOMOKA.OLD", archive);
    ArchiveViewerWindow viewer(world.context);
    viewer.show();
    EXPECT_EQ(viewer.objectName(), "TOMOKA6");
    EXPECT_EQ(viewer.windowTitle(), "旧スケジューールの参照");
    EXPECT_EQ(FindWidget<QPlainTextEdit>(viewer, "Text1")->toPlainText(),
              "1999/01/01 一\n1999/01/02 二\n1999/01/03 三");
    FindWidget<QPlainTextEdit>(viewer, "Text1")->setPlainText("typed over");
    Item(viewer, "終了")->trigger();
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_TRUE(world.dialogs.messages.empty());
    EXPECT_EQ(ReadCp932Lines("TOMOKA.OLD"), archive);
}

TEST_F(ArchiveViewerWindowTest, PasteThenCloseAsksAndWritesTheTextAsItStands)
{
    WriteCp932Lines("TOMOKA.OLD", {"1999/01/01 a"});
    ArchiveViewerWindow viewer(world.context);
    viewer.show();
    FindWidget<QPlainTextEdit>(viewer, "Text1")->moveCursor(QTextCursor::End);
    world.clipboard.text = "\n1999/01/02 b";
    Item(viewer, "張り付け")->trigger();
    EXPECT_EQ(viewer.OldTextChanged(), 1);

    world.dialogs.answers = {DialogAnswer::Cancel};
    viewer.close();
    ASSERT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_EQ(world.dialogs.messages[0].text, "更新しますか？");
    EXPECT_EQ(world.dialogs.messages[0].title, "旧スケジュール");
    EXPECT_EQ(ReadCp932Lines("TOMOKA.OLD"), (Lines{"1999/01/01 a"}));

    viewer.show();
    world.dialogs.answers = {DialogAnswer::Ok};
    viewer.close();
    EXPECT_EQ(ReadBytes("TOMOKA.OLD"), "1999/01/01 a\r\n1999/01/02 b");
}

TEST_F(ArchiveViewerWindowTest, FailedWriteKeepsTheViewerOpen)
{
    ASSERT_EQ(::mkdir("TOMOKA.OLD", 0755), 0);
    ArchiveViewerWindow viewer(world.context);
    viewer.show();
    FindWidget<QPlainTextEdit>(viewer, "Text1")->setPlainText("text to keep");
    FindWidget<QPlainTextEdit>(viewer, "Text1")->selectAll();
    Item(viewer, "切り取り")->trigger();
    Item(viewer, "張り付け")->trigger();
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    viewer.close();
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(FindWidget<QPlainTextEdit>(viewer, "Text1")->toPlainText(), "text to keep");
    ASSERT_EQ(world.dialogs.messages.size(), 2u);
    EXPECT_EQ(world.dialogs.messages[1].text.find("旧スケジュールを書き込めなかった。"), 0u);
}

}  // namespace
