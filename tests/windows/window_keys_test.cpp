// Esc in each window works as its cancel or close button, Ctrl+Q ends from the main window,
// and windows open on the main window's screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "tests/support/find_widget.h"
#include "tests/support/test_world.h"
#include "windows/address_book_window.h"
#include "windows/address_conversion_window.h"
#include "windows/address_list_selection_window.h"
#include "windows/address_list_window.h"
#include "windows/archive_viewer_window.h"
#include "windows/configuration_chooser.h"
#include "windows/diary_editor_window.h"
#include "windows/idea_notes_window.h"
#include "windows/main_window.h"
#include "windows/print_settings_window.h"
#include "windows/schedule_entry_window.h"
#include "windows/schedule_review_window.h"
#include "windows/schedule_tidy_window.h"
#include "windows/talk_window.h"
#include "windows/window_behaviour.h"

namespace {

class WindowKeysTest : public WorldTest {
protected:
    // Shows the window, makes it the active one and presses the key in it.
    static void PressIn(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Let the window system finish with the window that closed before.
        QCoreApplication::processEvents();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
        QTest::keyClick(window, static_cast<Qt::Key>(key), modifiers);
    }
};

struct EscapeCase {
    const char* window;
    const char* button;  // the cancel or close button (an action for TOMOKA6)
    std::function<QWidget*(Context&, QWidget* owner)> make;
};

}  // namespace

TEST_F(WindowKeysTest, EscapeInEveryWindowPressesItsCancelOrCloseButton)
{
    WriteBytes("JYUSHO.DAT", "");
    auto owner = std::make_unique<QWidget>();
    auto book = std::make_unique<AddressBookWindow>(world.context);
    auto review = std::make_unique<ScheduleReviewWindow>(world.context);
    auto diary = std::make_unique<DiaryEditorWindow>(world.context);
    const EscapeCase cases[] = {
        {"TOMOKA2", "Command1", [](Context& c, QWidget* o) { return new ConfigurationChooser(c, o); }},
        {"TOMOKA3", "Command1", [](Context& c, QWidget* o) { return new TalkWindow(c, o); }},
        {"TOMOKA4", "Command2", [](Context& c, QWidget* o) { return new ScheduleEntryWindow(c, o); }},
        {"TOMOKA5", "Command4", [](Context& c, QWidget* o) { return new ScheduleReviewWindow(c, o); }},
        {"TOMOKA6", "OWARI", [](Context& c, QWidget* o) { return new ArchiveViewerWindow(c, o); }},
        {"TOMOKA7", "Command4", [](Context& c, QWidget* o) { return new IdeaNotesWindow(c, o); }},
        {"TOMOKA8", "Command3",
         [&review](Context& c, QWidget* o) { return new ScheduleTidyWindow(c, *review, o); }},
        {"TOMOKA9", "Command4", [](Context& c, QWidget* o) { return new AddressBookWindow(c, o); }},
        {"TOMOKA10", "Command2", [](Context& c, QWidget* o) { return new PrintSettingsWindow(c, o); }},
        {"TOMOKA11", "Command1",
         [&book](Context& c, QWidget* o) { return new AddressConversionWindow(c, *book, o); }},
        {"TOMOKA12", "Command2",
         [&book](Context& c, QWidget* o) { return new AddressListSelectionWindow(c, *book, o); }},
        {"TOMOKA13", "Command3",
         [&book](Context& c, QWidget* o) { return new AddressListWindow(c, *book, ListPage{}, o); }},
        {"EDITFRM", "Command5", [](Context& c, QWidget* o) { return new DiaryEditorWindow(c, o); }},
        {"EDITFILE", "Command4",
         [&diary](Context&, QWidget*) { return diary->findChild<QWidget*>("EDITFILE"); }},
    };
    for (const EscapeCase& c : cases) {
        QWidget* window = c.make(world.context, owner.get());
        ASSERT_NE(window, nullptr) << c.window;
        window->setWindowFlag(Qt::Window);
        EXPECT_EQ(window->objectName(), c.window);
        std::unique_ptr<QSignalSpy> pressed;
        if (auto* button = window->findChild<QAbstractButton*>(c.button))
            pressed = std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
        else if (auto* action = window->findChild<QAction*>(c.button))
            pressed = std::make_unique<QSignalSpy>(action, &QAction::triggered);
        ASSERT_TRUE(pressed) << c.window << " has no " << c.button;
        PressIn(window, Qt::Key_Escape);
        EXPECT_EQ(pressed->count(), 1) << c.window;
        EXPECT_FALSE(window->isVisible()) << c.window;
        // A hidden window that stays around confuses the offscreen platform's activation.
        if (window->parent() == owner.get()) delete window;
    }
}

TEST_F(WindowKeysTest, EscapeFollowsTheRulesOfItsButton)
{
    // The entry window's "中止" says so in the speech box.
    ScheduleEntryWindow entry(world.context);
    PressIn(&entry, Qt::Key_Escape);
    EXPECT_EQ(world.stage.speech, "スケジュール登録を中止");

    // The diary's "終了" with text in the page opens the file dialog instead of closing.
    DiaryEditorWindow diary(world.context);
    FindWidget<QPlainTextEdit>(diary, "Text1")->setPlainText("きょうのこと");
    PressIn(&diary, Qt::Key_Escape);
    EXPECT_TRUE(diary.isVisible());
    EXPECT_TRUE(FindWidget<QWidget>(diary, "EDITFILE")->isVisible());
}

TEST_F(WindowKeysTest, CtrlQInTheMainWindowIsTheEndButton)
{
    WriteCp932Lines("TOMOKA.CFG", {"名前　　：みどり", "基本会話：W.TXT"});
    WriteCp932Lines("W.TXT", {"終了時：またね"});
    WriteCp932Lines("TOMOKA.HDY", {"1/1"});
    MainWindow window(world.state, world.platform);
    window.Start();
    QSignalSpy ended(FindWidget<QAbstractButton>(window, "Command2"), &QAbstractButton::clicked);
    PressIn(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(window.Speech(), "またね");
    EXPECT_TRUE(std::filesystem::exists("TOMOKA.POS"));
}

TEST_F(WindowKeysTest, WindowsOpenNearTheMainWindowAndInsideItsScreen)
{
    MainWindow main(world.state, world.platform);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const QRect screen = main.screen()->availableGeometry();
    const auto inside = [&screen](const QWidget& w) { return screen.contains(w.frameGeometry()); };

    // A window whose own geometry lies far off the screen.
    QWidget lost(&main, Qt::Window);
    lost.setGeometry(-5000, 9000, 200, 100);
    lost.show();
    EXPECT_TRUE(inside(lost)) << lost.frameGeometry().x() << "," << lost.frameGeometry().y();
    // Beside or below the main window, touching it, never over it.
    EXPECT_FALSE(lost.frameGeometry().intersects(main.frameGeometry()));
    EXPECT_TRUE(lost.frameGeometry().adjusted(-1, -1, 1, 1).intersects(main.frameGeometry()));

    // Moved off the screen after it was placed, it comes back when shown again.
    lost.hide();
    lost.move(screen.right() + 300, 10);
    lost.show();
    EXPECT_TRUE(inside(lost));

    // A window larger than the screen is made to fit.
    QWidget huge(&main, Qt::Window);
    huge.resize(screen.width() * 2, screen.height() * 3);
    huge.show();
    EXPECT_TRUE(inside(huge)) << huge.width() << "x" << huge.height();

    // A fixed-size window that cannot fit keeps its top left corner on the screen.
    QWidget fixed(&main, Qt::Window);
    fixed.setFixedSize(screen.width() + 100, 50);
    fixed.show();
    EXPECT_EQ(fixed.frameGeometry().topLeft().x(), screen.left());
}
