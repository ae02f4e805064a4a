#include "windows/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "tests/support/find_widget.h"
#include "tests/support/test_world.h"

namespace {

class MainWindowTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        world.clock.Set("1999-12-25", "14:00:00");
        WriteCp932Lines("TOMOKA.CFG", {"名前　　：みどり", "基本会話：W.TXT"});
        WriteCp932Lines("W.TXT", {"昼挨拶：こんにちは", "終了時：またね"});
        WriteCp932Lines("TOMOKA.HDY", {"1/1"});
        window = std::make_unique<MainWindow>(world.state, world.platform);
    }
    template <typename T>
    T* Find(const char* name)
    {
        return FindWidget<T>(*window, name);
    }
    std::unique_ptr<MainWindow> window;
};

}  // namespace

TEST_F(MainWindowTest, ShowsEveryControlWithItsCaption)
{
    EXPECT_EQ(window->objectName(), "TOMOKA");
    EXPECT_EQ(window->windowTitle(), "電脳秘書・Tomoka chan   V0.98");
    const std::pair<const char*, const char*> buttons[] = {
        {"Command4", "ちゃい(取消)"}, {"Command8", "変身"},     {"Command7", "ｽｹｼﾞｭｰﾙを聞く"},
        {"Command5", "ｽｹｼﾞｭｰﾙ入力"},  {"Command6", "予定確認"}, {"Command11", "住所録"},
        {"Command10", "日記帳"},      {"Command9", "ｱｲﾃﾞｱﾉｰﾄ"}, {"Command2", "おしまい"},
    };
    for (const auto& [name, caption] : buttons) EXPECT_EQ(Find<QPushButton>(name)->text(), caption) << name;
    EXPECT_EQ(Find<QLabel>("Label2")->text(), "MP");
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "Label1");
    EXPECT_EQ(Find<QLineEdit>("Text3")->text(), "Text3");
    ASSERT_NE(Find<QAction>("Setumei"), nullptr);
    Find<QAction>("Setumei")->trigger();
    EXPECT_EQ(world.help.opened, std::vector<std::string>{"TOMOKA.HLP"});
}

TEST_F(MainWindowTest, StartShowsTheCharacterAndTheClockTicks)
{
    window->Start();
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "みどり");
    EXPECT_EQ(Find<QPushButton>("Command1")->text(), "みどりとお話");
    EXPECT_EQ(Find<QLabel>("Label3")->text(), "50");
    EXPECT_EQ(Find<QPlainTextEdit>("Text1")->toPlainText(), "こんにちは");
    // The clock ticks with the timer; restarted at once, it ticks without a second's wait.
    Find<QTimer>("Timer1")->start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Find<QLineEdit>("Text3")->text() == "1999-12-25   14:00:00"; }))
        << Find<QLineEdit>("Text3")->text().toStdString();
}

TEST_F(MainWindowTest, TypingIntoTheSpeechBoxMovesTheFocusToTheTalkButton)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* speech = Find<QPlainTextEdit>("Text1");
    window->SetSpeech("こんにちは");
    speech->setFocus();
    QTest::keyClicks(speech, "abc");
    EXPECT_EQ(speech->toPlainText(), "こんにちは");
    EXPECT_TRUE(Find<QPushButton>("Command1")->hasFocus());
}

TEST_F(MainWindowTest, EditMenuWorksOnTheSpeechBoxThroughTheClipboard)
{
    auto* speech = Find<QPlainTextEdit>("Text1");
    window->SetSpeech("今日は晴れ");
    QTextCursor cursor = speech->textCursor();
    cursor.setPosition(3);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    speech->setTextCursor(cursor);
    const auto items = window->findChildren<QAction*>("mnuEditItem");
    ASSERT_EQ(items.size(), 3);
    items[1]->trigger();
    EXPECT_EQ(world.clipboard.text, "晴れ");
    items[0]->trigger();
    EXPECT_EQ(speech->toPlainText(), "今日は");
    world.clipboard.text = "雨";
    items[2]->trigger();
    EXPECT_EQ(speech->toPlainText(), "今日は雨");
}

TEST_F(MainWindowTest, ExitSaysFarewellAndWritesItsFiles)
{
    window->Start();
    world.state.learned.rows[1] = {"りんご", "赤い", ""};
    Find<QPushButton>("Command2")->click();
    EXPECT_EQ(Find<QPlainTextEdit>("Text1")->toPlainText(), "またね");
    EXPECT_EQ(ReadCp932Lines("TOMOKA.USR"), std::vector<std::string>{"りんご,赤い,"});
    EXPECT_EQ(ReadBytes("TOMOKA.POS"), "TOMOKA.CFG\r\n");
}

TEST_F(MainWindowTest, TalkButtonOpensTheTalkWindowAndCancelTakesBackAPair)
{
    WriteCp932Lines("W.TXT", {"昼挨拶：こんにちは", "お話し：なあに？,INVITE.WAV", "語尾変：よ"});
    WriteBytes("INVITE.WAV", "x");
    window->Start();
    Find<QPushButton>("Command1")->click();
    auto* talk = FindWidget<QWidget>(*window, "TOMOKA3");
    ASSERT_NE(talk, nullptr);
    EXPECT_TRUE(talk->isVisible());
    EXPECT_EQ(talk->windowTitle(), "みどりとお話");
    EXPECT_EQ(FindWidget<QLabel>(*talk, "Label1")->text(), "なあに？");
    EXPECT_EQ(world.voice.played, std::vector<std::string>{"INVITE.WAV"});
    EXPECT_EQ(Find<QPlainTextEdit>("Text1")->toPlainText(), "");

    Find<QPushButton>("Command4")->click();
    EXPECT_EQ(Find<QPlainTextEdit>("Text1")->toPlainText(), "取り消しする言葉がわからないのよ");
}

TEST_F(MainWindowTest, TheTalkWindowLeavesTheSpeechBoxAndTheFaceInSight)
{
    window->Start();
    const QRect screen = window->screen()->availableGeometry();
    const auto inSight = [this](const char* name) {
        auto* widget = Find<QWidget>(name);
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    };
    // Room beside the main window, and none: the main window fills the screen's bottom right.
    for (const QPoint corner :
         {screen.topLeft(), screen.bottomRight() - QPoint(window->width(), window->height())}) {
        window->move(corner);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        Find<QPushButton>("Command1")->click();
        auto* talk = FindWidget<QWidget>(*window, "TOMOKA3");
        ASSERT_TRUE(talk->isVisible());
        const QRect frame = talk->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << corner.x() << "," << corner.y();
        EXPECT_FALSE(frame.intersects(inSight("Text1"))) << corner.x() << "," << corner.y();
        EXPECT_FALSE(frame.intersects(inSight("Picture1"))) << corner.x() << "," << corner.y();
        // A window that has been placed keeps its place: a new one is placed afresh.
        delete talk;
    }

    // A window that fits nowhere beside the main window opens below the speech box and the face.
    window->move(screen.topLeft());
    QWidget wide(window.get(), Qt::Window);
    wide.setFixedSize(screen.width() - 100, screen.height() - 300);
    wide.show();
    EXPECT_TRUE(screen.contains(wide.frameGeometry()));
    EXPECT_FALSE(wide.frameGeometry().intersects(inSight("Text1")));
    EXPECT_FALSE(wide.frameGeometry().intersects(inSight("Picture1")));
}

TEST_F(MainWindowTest, ExitAsksBeforeSavingWhatTheFileCannotHold)
{
    window->Start();
    world.state.learned.rows[1] = {"ねこ😀", "にゃあ", ""};
    const size_t before = world.dialogs.messages.size();
    // Cancel keeps the program running and writes nothing; OK saves with "?".
    world.dialogs.answers = {DialogAnswer::Cancel, DialogAnswer::Ok};
    Find<QPushButton>("Command2")->click();
    EXPECT_FALSE(FileExists("TOMOKA.USR"));
    Find<QPushButton>("Command2")->click();
    ASSERT_EQ(world.dialogs.messages.size(), before + 2);
    EXPECT_EQ(
        world.dialogs.messages[before].text,
        "Shift-JISで保存できない文字があります（「?」で保存されます）。\nねこ😀,にゃあ,\n保存しますか？");
    EXPECT_EQ(ReadCp932Lines("TOMOKA.USR"), std::vector<std::string>{"ねこ?,にゃあ,"});
}

TEST_F(MainWindowTest, ChooserLoadsTheClickedConfiguration)
{
    WriteCp932Lines("B.CFG", {"名前　　：はるか", "基本会話：W.TXT"});
    window->Start();
    Find<QPushButton>("Command8")->click();
    auto* chooser = FindWidget<QWidget>(*window, "TOMOKA2");
    ASSERT_NE(chooser, nullptr);
    auto* files = FindWidget<QListWidget>(*chooser, "File1");
    QStringList names;
    for (int i = 0; i < files->count(); ++i) names << files->item(i)->text();
    EXPECT_EQ(names, QStringList({"B.CFG", "TOMOKA.CFG"}));
    emit files->itemClicked(files->item(0));
    EXPECT_EQ(world.state.ConfigFileName, "B.CFG");
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "はるか");
    EXPECT_FALSE(chooser->isVisible());
}

TEST_F(MainWindowTest, NotesAndDiaryButtonsOpenTheirWindows)
{
    window->SetSpeech("前の話");
    Find<QPushButton>("Command10")->click();
    ASSERT_NE(FindWidget<QWidget>(*window, "EDITFRM"), nullptr);
    EXPECT_TRUE(FindWidget<QWidget>(*window, "EDITFRM")->isVisible());
    EXPECT_EQ(Find<QPlainTextEdit>("Text1")->toPlainText(), "");
    Find<QPushButton>("Command9")->click();
    ASSERT_NE(FindWidget<QWidget>(*window, "TOMOKA7"), nullptr);
    EXPECT_TRUE(FindWidget<QWidget>(*window, "TOMOKA7")->isVisible());
}

TEST_F(MainWindowTest, AddressBookButtonOpensOneAddressBook)
{
    Find<QPushButton>("Command11")->click();
    Find<QPushButton>("Command11")->click();
    const auto books = window->findChildren<QWidget*>("TOMOKA9");
    ASSERT_EQ(books.size(), 1);
    EXPECT_TRUE(books[0]->isWindow());
    EXPECT_TRUE(books[0]->isVisible());
}

TEST_F(MainWindowTest, ScheduleButtonsAskAndOpenTheScheduleWindows)
{
    WriteCp932Lines("TOMOKA.CFG", {"名前　　：みどり", "基本会話：W.TXT", "予定格納：S.TXT"});
    WriteCp932Lines("W.TXT", {"昼挨拶：こんにちは", "語尾変：よ", "確認語：はい,OK.WAV"});
    WriteCp932Lines("S.TXT", {"* Fa スケジュール", "1999/12/25 会議"});
    WriteBytes("OK.WAV", "x");
    window->Start();

    world.dialogs.inputs = {""};
    Find<QPushButton>("Command7")->click();
    EXPECT_EQ(Find<QPlainTextEdit>("Text1")->toPlainText(), "1999/12/25の予定は1999/12/25 会議\n よ");

    Find<QPushButton>("Command5")->click();
    auto* entry = FindWidget<QWidget>(*window, "TOMOKA4");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(FindWidget<QLabel>(*entry, "Label4")->text(), "予定を登録して欲しいよ");

    Find<QPushButton>("Command6")->click();
    EXPECT_EQ(world.voice.played, std::vector<std::string>{"OK.WAV"});
    auto* review = FindWidget<QWidget>(*window, "TOMOKA5");
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->isVisible());
}

TEST_F(MainWindowTest, ClosingByTheFrameSavesTheLearnedPairs)
{
    window->Start();
    world.state.learned.rows[1] = {"りんご", "赤い", ""};
    window->show();
    window->close();
    EXPECT_EQ(ReadCp932Lines("TOMOKA.USR"), std::vector<std::string>{"りんご,赤い,"});
    EXPECT_EQ(ReadBytes("TOMOKA.POS"), "TOMOKA.CFG\r\n");
}

TEST_F(MainWindowTest, AFailedExitSaveIsReported)
{
    window->Start();
    world.state.learned.rows[1] = {"りんご", "赤い", ""};
    ASSERT_TRUE(std::filesystem::create_directory("TOMOKA.USR"));
    const size_t before = world.dialogs.messages.size();
    world.dialogs.answers = {DialogAnswer::Ok};
    Find<QPushButton>("Command2")->click();
    ASSERT_EQ(world.dialogs.messages.size(), before + 1);
    const auto& message = world.dialogs.messages[before];
    EXPECT_EQ(message.text.find("学習した言葉を保存できませんでした。\n"), 0u) << message.text;
    EXPECT_EQ(message.title, "おしまい");
    EXPECT_EQ(message.icon, DialogIcon::Critical);
}
