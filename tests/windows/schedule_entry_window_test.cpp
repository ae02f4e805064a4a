#include "windows/schedule_entry_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTest>

#include "schedule/schedule_line.h"
#include "tests/support/find_widget.h"
#include "tests/support/schedule_world.h"

namespace {

using Lines = std::vector<std::string>;
const std::string kReject = " じゃなくて、日付は半角西暦で1999/12/25というふうに入れて欲しいね";

class ScheduleEntryWindowTest : public ScheduleWorldTest {
protected:
    void SetUp() override
    {
        ScheduleWorldTest::SetUp();
        world.state.config.CharacterName = "ともか";
        world.state.words.ending = "ね";
        window = std::make_unique<ScheduleEntryWindow>(world.context);
        window->Prepare();
        window->show();
    }
    // QTest types ASCII only; other text is inserted as an input method would.
    void Type(QLineEdit* box, const QString& text, bool enter = false)
    {
        bool ascii = true;
        for (QChar c : text) ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(box, text);
        else
            box->insert(text);
        if (enter) QTest::keyClick(box, Qt::Key_Return);
    }
    std::unique_ptr<ScheduleEntryWindow> window;
};

TEST_F(ScheduleEntryWindowTest, NamesAndMessageLine)
{
    EXPECT_EQ(window->objectName(), "TOMOKA4");
    EXPECT_EQ(window->windowTitle(), "予定の入力");
    EXPECT_EQ(FindWidget<QLabel>(*window, "Label4")->text(), "予定を登録して欲しいね");
    for (const char* name : {"Label1", "Label2", "Label3", "Label5", "Text1", "Text2", "Text3", "Command1",
                             "Command2", "Menuedit"})
        EXPECT_NE(FindWidget<QObject>(*window, name), nullptr) << name;
}

TEST_F(ScheduleEntryWindowTest, EnterNormalisesTheDateAndRegisteringAppends)
{
    Type(FindWidget<QLineEdit>(*window, "Text1"), "12/25", true);
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text1")->text(), "1999/12/25");
    EXPECT_EQ(window->focusWidget(), FindWidget<QLineEdit>(*window, "Text2"));
    QTest::keyClick(FindWidget<QLineEdit>(*window, "Text2"), Qt::Key_Return);
    EXPECT_EQ(window->focusWidget(), FindWidget<QLineEdit>(*window, "Text3"));
    Type(FindWidget<QLineEdit>(*window, "Text3"), "クリスマス会", true);
    EXPECT_EQ(window->focusWidget(), FindWidget<QPushButton>(*window, "Command1"));
    FindWidget<QPushButton>(*window, "Command1")->click();

    EXPECT_EQ(ReadCp932Lines("TEST.SCH"), (Lines{kAppointmentMarker, "1999/12/25 クリスマス会"}));
    EXPECT_EQ(world.stage.speech, "1999/12/25 クリスマス会をスケジュールに登録完了ね");
    EXPECT_EQ(world.stage.characterName, "ともか");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(FindWidget<QLineEdit>(*window, "Text1")->text().isEmpty());

    // Opened again, the window starts in the first box, where a typed date goes.
    window->Prepare();
    window->show();
    ASSERT_EQ(window->focusWidget(), FindWidget<QLineEdit>(*window, "Text1"));
    QTest::keyClicks(window->focusWidget(), "1/5");
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text1")->text(), "1999/01/05");
}

TEST_F(ScheduleEntryWindowTest, RecordForms)
{
    struct Case {
        QString first, last, content;
        std::string record;
    };
    const std::vector<Case> cases = {
        {"1999/12/28", "2000/01/03", "旅行", "1999/12/28~2000/01/03 旅行"},
        {"", "", "日付なし", " 日付なし"},
        {"5", "", "", "1999/12/05 "},
        {"", "12/31", "終わりだけ", "~1999/12/31 終わりだけ"},
    };
    Lines expected;
    for (const Case& c : cases) {
        window->Prepare();
        window->show();
        FindWidget<QLineEdit>(*window, "Text1")->setText(c.first);
        FindWidget<QLineEdit>(*window, "Text2")->setText(c.last);
        FindWidget<QLineEdit>(*window, "Text3")->setText(c.content);
        FindWidget<QPushButton>(*window, "Command1")->click();
        expected.insert(expected.end(), {kAppointmentMarker, c.record});
    }
    EXPECT_EQ(ReadCp932Lines("TEST.SCH"), expected);
}

TEST_F(ScheduleEntryWindowTest, NothingToRegisterClosesWithoutWriting)
{
    FindWidget<QLineEdit>(*window, "Text2")->setText("12/31");
    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_FALSE(FileExists("TEST.SCH"));
    EXPECT_EQ(world.stage.speech, "スケジュール登録中止ね");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ScheduleEntryWindowTest, WrongDates)
{
    Type(FindWidget<QLineEdit>(*window, "Text1"), "1999/13/01", true);
    EXPECT_EQ(FindWidget<QLabel>(*window, "Label4")->text(), "日付が間違いね");
    EXPECT_EQ(world.stage.speech, kReject);
    EXPECT_EQ(window->focusWidget(), FindWidget<QLineEdit>(*window, "Text1"));
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text1")->text(), "1999/13/01");

    FindWidget<QLabel>(*window, "Label4")->clear();
    FindWidget<QLineEdit>(*window, "Text3")->setText("内容");
    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_FALSE(FileExists("TEST.SCH"));
    EXPECT_EQ(window->focusWidget(), FindWidget<QLineEdit>(*window, "Text1"));
    EXPECT_TRUE(
        FindWidget<QLabel>(*window, "Label4")->text().isEmpty());  // only Enter writes the message line
    EXPECT_TRUE(window->isVisible());

    FindWidget<QLineEdit>(*window, "Text1")->setText("1999/12/01");
    FindWidget<QLineEdit>(*window, "Text2")->setText("abc");
    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_FALSE(FileExists("TEST.SCH"));
    EXPECT_EQ(window->focusWidget(), FindWidget<QLineEdit>(*window, "Text2"));
}

TEST_F(ScheduleEntryWindowTest, LineBreaksInTheContentNeverSplitTheRecord)
{
    FindWidget<QLineEdit>(*window, "Text1")->setText("1999/12/25");
    FindWidget<QLineEdit>(*window, "Text3")->setText("a\nb\nc\r\nd\re");
    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_EQ(ReadCp932Lines("TEST.SCH"), (Lines{kAppointmentMarker, "1999/12/25 a b c d e"}));
}

TEST_F(ScheduleEntryWindowTest, FailedAppendKeepsTheWindowAndItsBoxes)
{
    ASSERT_EQ(::mkdir("TEST.SCH", 0755), 0);
    FindWidget<QLineEdit>(*window, "Text1")->setText("1999/12/25");
    FindWidget<QLineEdit>(*window, "Text3")->setText("会議");
    FindWidget<QPushButton>(*window, "Command1")->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text3")->text(), "会議");
    EXPECT_NE(world.stage.speech.find("書き込めなかった"), std::string::npos);
}

TEST_F(ScheduleEntryWindowTest, TheWordFileAndTheLockAreNeverTheSchedule)
{
    world.state.config.WordFileName = "WORDS.TXT";
    WriteBytes("WORDS.TXT", "words");
    WriteBytes(".tomoka.lock", "4242\n");
    for (const char* name : {"WORDS.TXT", ".tomoka.lock"}) {
        world.state.config.ScheduleFileName = name;
        FindWidget<QLineEdit>(*window, "Text1")->setText("1999/12/25");
        FindWidget<QLineEdit>(*window, "Text3")->setText("会議");
        FindWidget<QPushButton>(*window, "Command1")->click();
        EXPECT_NE(world.stage.speech.find("スケジュールに書き込めなかった"), std::string::npos)
            << world.stage.speech;
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_EQ(ReadBytes("WORDS.TXT"), "words");
    EXPECT_EQ(ReadBytes(".tomoka.lock"), "4242\n");
}

TEST_F(ScheduleEntryWindowTest, CancelAndEditMenu)
{
    FindWidget<QLineEdit>(*window, "Text3")->setText("abcdef");
    FindWidget<QLineEdit>(*window, "Text3")->setSelection(1, 2);
    for (QAction* action : window->findChildren<QAction*>("MenueditItem"))
        if (action->text() == "切り取り") action->trigger();
    EXPECT_EQ(world.clipboard.text, "bc");
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text3")->text(), "adef");
    world.clipboard.text = "XY";
    for (QAction* action : window->findChildren<QAction*>("MenueditItem"))
        if (action->text() == "張り付け") action->trigger();
    EXPECT_EQ(FindWidget<QLineEdit>(*window, "Text3")->text(), "aXYdef");

    FindWidget<QPushButton>(*window, "Command2")->click();
    EXPECT_EQ(world.stage.speech, "スケジュール登録を中止ね");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(FileExists("TEST.SCH"));
}

}  // namespace
