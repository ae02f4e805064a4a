#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "schedule/schedule_line.h"
#include "tests/support/find_widget.h"
#include "tests/support/test_world.h"
#include "windows/schedule_review_window.h"

namespace {

// The calendar of the review window: today, holidays with their names, and the days that hold
// appointments or X-days. Today is 25 December 1999; 1 December 1999 was a Wednesday.
class ScheduleCalendarWindowTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        world.state.config.ScheduleFileName = "TEST.SCH";
        world.state.holidays.rows[1] = {12, 29};  // the user's own day off
        WriteCp932Lines("TEST.SCH", {kAppointmentMarker, "1999/12/01 会議", "1999/11/30~1999/12/02 出張",
                                     kXdayMarker, "1999/12/31 大そうじ"});
        window = std::make_unique<ScheduleReviewWindow>(world.context);
        window->show();
    }
    // The cell of a December day in the middle block.
    QLabel* December(int day) const { return FindWidget<QLabel>(*window, "Label3", 37 + 3 + day - 1); }
    std::unique_ptr<ScheduleReviewWindow> window;
};

TEST_F(ScheduleCalendarWindowTest, CellsShowTodayHolidaysAndWhatFallsOnTheDay)
{
    struct CellCase {
        int day;
        bool tinted, today, bold, underlined;
        std::string toolTip;
    };
    const QColor tint(255, 192, 192);
    for (const CellCase& c : std::vector<CellCase>{
             {1, false, false, true, false, "1999/12/01\n予定あり"},
             {2, false, false, true, false, "1999/12/02\n予定あり"},
             {3, false, false, false, false, "1999/12/03"},
             {23, true, false, false, false, "1999/12/23 天皇誕生日"},
             {25, false, true, false, false, "1999/12/25\n今日"},
             {26, true, false, false, false, "1999/12/26"},  // a Sunday
             {29, true, false, false, false, "1999/12/29 休日"},
             {31, false, false, false, true, "1999/12/31\nＸdayあり"},
         }) {
        SCOPED_TRACE(c.day);
        QLabel* cell = December(c.day);
        EXPECT_EQ(cell->text().trimmed(), QString::number(c.day));
        EXPECT_EQ(cell->palette().color(QPalette::Window) == tint, c.tinted);
        EXPECT_EQ(cell->lineWidth(), c.today ? 2 : 1);
        EXPECT_EQ(cell->font().bold(), c.bold);
        EXPECT_EQ(cell->font().underline(), c.underlined);
        EXPECT_EQ(cell->toolTip().toStdString(), c.toolTip);
    }
    // The range that began in November marks its day there too.
    EXPECT_TRUE(FindWidget<QLabel>(*window, "Label3", 1 + 29)->font().bold());  // 1999/11/30, a Tuesday
    EXPECT_TRUE(FindWidget<QLabel>(*window, "Label3", 0)->toolTip().isEmpty());
}

TEST_F(ScheduleCalendarWindowTest, AddingAndDeletingAnAppointmentUpdatesTheMarks)
{
    auto* date = FindWidget<QLineEdit>(*window, "Text1");
    QTest::keyClicks(date, "H11/12/10");  // era dates, typed
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(date->text(), "1999/12/10");
    date->setText(QStringLiteral("平成11年12月10日"));
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(date->text(), "1999/12/10");
    FindWidget<QLineEdit>(*window, "Text3")->setText(QStringLiteral("忘年会"));
    FindWidget<QPushButton>(*window, "Command2")->click();
    EXPECT_TRUE(December(10)->font().bold());

    auto* list = FindWidget<QListWidget>(*window, "List1");
    const QList<QListWidgetItem*> added = list->findItems("1999/12/10 忘年会", Qt::MatchExactly);
    ASSERT_EQ(added.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(added[0]).center());
    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(*window, "Command3")->click();
    EXPECT_FALSE(December(10)->font().bold());
}

TEST_F(ScheduleCalendarWindowTest, ADayThatDoesNotExistIsRefusedInTheDateBox)
{
    auto* date = FindWidget<QLineEdit>(*window, "Text1");
    QTest::keyClicks(date, "1999/2/29");
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_TRUE(date->text().isEmpty());
    EXPECT_EQ(world.stage.speech.rfind(" じゃなくて、日付は", 0), 0u);
}

}  // namespace
