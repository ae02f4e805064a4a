#include "windows/schedule_review_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/file_names.h"
#include "core/unstorable_text.h"
#include "schedule/calendar_marks.h"
#include "schedule/parse_date.h"
#include "schedule/schedule_line.h"
#include "windows/archive_viewer_window.h"
#include "windows/edit_menu.h"
#include "windows/enter_key_filter.h"
#include "windows/list_choice.h"
#include "windows/qt_glue.h"
#include "windows/schedule_tidy_window.h"
#include "windows/window_behaviour.h"

namespace {

const std::string kTitle = "予定確認";

QColor ColourOf(const Rgb& rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

constexpr Rgb kTodayColour{0, 0, 192};
constexpr const char* kCalendarLegend =
    "青枠＝今日　太字＝予定あり　下線＝Ｘdayあり　祝日の名前は日付にポインタを重ねると出ます";

// The date, the holiday's name and what falls on the day, one a line.
std::string CellToolTip(const CalendarCell& cell)
{
    if (cell.date.empty()) return "";
    std::string tip = cell.date;
    if (!cell.holidayName.empty()) tip += " " + cell.holidayName;
    if (cell.today) tip += "\n今日";
    if (cell.appointment) tip += "\n予定あり";
    if (cell.xday) tip += "\nＸdayあり";
    return tip;
}

}  // namespace

ScheduleReviewWindow::ScheduleReviewWindow(Context& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context)
{
    setObjectName("TOMOKA5");
    setWindowTitle(ToQt(kTitle));

    Command7 = Named(new QPushButton(QStringLiteral("←"), this), "Command7");
    Command8 = Named(new QPushButton(QStringLiteral("→"), this), "Command8");
    Command11 = Named(new QPushButton(QStringLiteral("旧保存"), this), "Command11");
    Command12 = Named(new QPushButton(QStringLiteral("旧参照"), this), "Command12");
    List1 = Named(new QListWidget(this), "List1");
    List2 = Named(new QListWidget(this), "List2");
    Text1 = Named(new QLineEdit(this), "Text1");
    Text2 = Named(new QLineEdit(this), "Text2");
    Text4 = Named(new QLineEdit(this), "Text4");
    Text3 = Named(new QLineEdit(this), "Text3");
    Text4->setReadOnly(true);
    Command3 = Named(new QPushButton(QStringLiteral("予定削除"), this), "Command3");
    Command2 = Named(new QPushButton(QStringLiteral("予定変更･追加"), this), "Command2");
    Command9 = Named(new QPushButton(QStringLiteral("Xday削除"), this), "Command9");
    Command5 = Named(new QPushButton(QStringLiteral("Xday変更･追加"), this), "Command5");
    Command10 = Named(new QPushButton(QStringLiteral("Xday処理済"), this), "Command10");
    Command1 = Named(new QPushButton(QStringLiteral("結果保存"), this), "Command1");
    Command4 = Named(new QPushButton(QStringLiteral("中止"), this), "Command4");

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    AddEditMenu(
        bar, [this](EditCommand command) { ApplyEditCommand(context_.platform.clipboard, Text3, command); });
    QAction* help = bar->addAction(QStringLiteral("操作説明"));
    help->setObjectName("HELP");
    connect(help, &QAction::triggered, this, [this] { context_.platform.help.OpenIndex(kMainHelpFile); });

    auto* calendarRow = new QHBoxLayout;
    calendarRow->addWidget(BuildCalendar());
    auto* calendarButtons = new QVBoxLayout;
    for (QPushButton* button : {Command7, Command8, Command11, Command12}) calendarButtons->addWidget(button);
    calendarButtons->addStretch();
    calendarRow->addLayout(calendarButtons);
    layout->addLayout(calendarRow);
    auto* legend = Named(new QLabel(QString::fromUtf8(kCalendarLegend), this), "CalendarLegend");
    legend->setWordWrap(true);
    layout->addWidget(legend);

    auto* grid = new QGridLayout;
    grid->addWidget(Named(new QLabel(QStringLiteral("予定"), this), "Label5"), 0, 0, 1, 3);
    grid->addWidget(Named(new QLabel(QStringLiteral("Ｘday"), this), "Label4"), 0, 3, 1, 3);
    grid->addWidget(List1, 1, 0, 1, 3);
    grid->addWidget(List2, 1, 3, 1, 3);
    grid->addWidget(Text1, 2, 0);
    grid->addWidget(Named(new QLabel(QStringLiteral("～"), this), "Label1"), 2, 1);
    grid->addWidget(Text2, 2, 2);
    grid->addWidget(Named(new QLabel(QStringLiteral("今日は"), this), "Label6"), 2, 4);
    grid->addWidget(Text4, 2, 5);
    grid->addWidget(Text3, 3, 0, 1, 6);
    grid->addWidget(Command3, 4, 0);
    grid->addWidget(Command2, 4, 1, 1, 2);
    grid->addWidget(Command9, 4, 3);
    grid->addWidget(Command5, 4, 4);
    grid->addWidget(Command10, 4, 5);
    grid->addWidget(Command1, 5, 4);
    grid->addWidget(Command4, 5, 5);
    layout->addLayout(grid);

    auto* enter = new EnterKeyFilter(this, [this](QObject* box) { OnEnter(box); });
    for (QLineEdit* box : {Text1, Text2, Text3}) enter->Watch(box);
    for (QListWidget* list : {List1, List2})
        ConnectChoice(list, this, [this](QListWidgetItem* item) { SplitIntoBoxes(item); });
    connect(Command7, &QPushButton::clicked, this, [this] { StepCalendar(-1); });
    connect(Command8, &QPushButton::clicked, this, [this] { StepCalendar(+1); });
    connect(Command11, &QPushButton::clicked, this, [this] { OpenTidyWindow(); });
    connect(Command12, &QPushButton::clicked, this, [this] { OpenArchiveViewer(); });
    connect(Command2, &QPushButton::clicked, this, [this] { ChangeOrAdd(ListKind::Appointments); });
    connect(Command5, &QPushButton::clicked, this, [this] { ChangeOrAdd(ListKind::Xdays); });
    connect(Command3, &QPushButton::clicked, this, [this] { Delete(ListKind::Appointments); });
    connect(Command9, &QPushButton::clicked, this, [this] { Delete(ListKind::Xdays); });
    connect(Command10, &QPushButton::clicked, this, [this] { MarkXdayDone(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Save(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Cancel(); });
    CloseOnEscape(this, Command4);
    Open();
}

QWidget* ScheduleReviewWindow::BuildCalendar()
{
    auto* area = new QWidget(this);
    const int blockLeft[3] = {120, 2880, 5640};
    const char* weekdays[7] = {"日", "月", "火", "水", "木", "金", "土"};
    QFont small = area->font();
    small.setPixelSize(11);
    for (int block = 0; block < 3; ++block) {
        const int left = blockLeft[block];
        QPushButton* title = Named(new QPushButton(area), "Command6", block);
        title->setGeometry(TwipsRect(left, 0, 2535, 270));
        title->setFont(small);
        Command6[static_cast<size_t>(block)] = title;
        for (int column = 0; column < 7; ++column) {
            const int index = block * 7 + column;
            QLabel* heading = Named(new QLabel(QString::fromUtf8(weekdays[column]), area), "Label2", index);
            heading->setGeometry(TwipsRect(left + 360 * column, 240, 375, 255));
            heading->setFont(small);
            heading->setAlignment(Qt::AlignCenter);
            Label2[static_cast<size_t>(index)] = heading;
        }
        for (int i = 0; i < CalendarModel::kCellsPerBlock; ++i) {
            const int index = block * CalendarModel::kCellsPerBlock + i;
            QLabel* cell = Named(new QLabel(area), "Label3", index);
            cell->setGeometry(TwipsRect(left + 360 * (i % 7), 480 + 240 * (i / 7), 375, 255));
            cell->setFont(small);
            cell->setFrameShape(QFrame::Box);
            cell->setAutoFillBackground(true);
            cell->installEventFilter(this);
            Label3[static_cast<size_t>(index)] = cell;
        }
    }
    area->setFixedSize(TwipsRect(0, 0, 5640 + 2535 + 120, 480 + 240 * 6 + 60).size());
    return area;
}

void ScheduleReviewWindow::PaintCalendar()
{
    ShowCalendar(calendar_, calendarYear_, calendarMonth_, context_.state.holidays);
    MarkCalendar(calendar_, TodayScheduleDate(context_.platform.clock), review_.Lines(ListKind::Appointments),
                 review_.Lines(ListKind::Xdays));
    for (size_t block = 0; block < 3; ++block) Command6[block]->setText(ToQt(calendar_.titles[block]));
    const QColor ink = palette().color(QPalette::WindowText);
    for (size_t i = 0; i < Label3.size(); ++i) {
        const CalendarCell& cell = calendar_.cells[i];
        QLabel* label = Label3[i];
        label->setText(ToQt(cell.caption));
        label->setToolTip(ToQt(CellToolTip(cell)));
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, ColourOf(cell.tinted ? kTintedCellColour : kPlainCellColour));
        // The frame of a plain box is drawn in the text colour.
        palette.setColor(QPalette::WindowText, cell.today ? ColourOf(kTodayColour) : ink);
        label->setPalette(palette);
        label->setLineWidth(cell.today ? 2 : 1);
        QFont font = label->font();
        font.setBold(cell.appointment);
        font.setUnderline(cell.xday);
        label->setFont(font);
    }
}

void ScheduleReviewWindow::StepCalendar(int step)
{
    StepMonth(calendarYear_, calendarMonth_, step);
    PaintCalendar();
}

bool ScheduleReviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The first three day cells double as cut, copy and paste for the content box.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 3; ++i)
            if (watched == Label3[static_cast<size_t>(i)])
                ApplyEditCommand(context_.platform.clipboard, Text3, static_cast<EditCommand>(i));
    }
    return QWidget::eventFilter(watched, event);
}

void ScheduleReviewWindow::Open()
{
    review_.Load(context_.state.config.ScheduleFileName);
    ShowLines(ListKind::Appointments);
    ShowLines(ListKind::Xdays);
    ClearBoxes();
    const ClockReading now = context_.platform.clock.Now();
    calendarYear_ = now.year;
    calendarMonth_ = now.month;
    PaintCalendar();
    Text1->setFocus();
    Text4->setText(ToQt(context_.platform.clock.DateText()));
}

void ScheduleReviewWindow::ShowLines(ListKind kind)
{
    QListWidget* list = ListOf(kind);
    const QSignalBlocker blocker(list);
    const ScheduleList& lines = review_.Lines(kind);
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (size_t row = 0; row < lines.size(); ++row) texts.push_back(ToQt(lines.Text(row)));
    list->clear();
    list->addItems(texts);
    ClearSelection(kind);
    PaintCalendar();
}

void ScheduleReviewWindow::InsertLine(ListKind kind, const std::string& line)
{
    const size_t row = review_.Insert(kind, line);
    const QSignalBlocker blocker(ListOf(kind));
    ListOf(kind)->insertItem(static_cast<int>(row), ToQt(line));
    ClearSelection(kind);
    PaintCalendar();
}

void ScheduleReviewWindow::RemoveRow(ListKind kind, int row)
{
    if (row < 0 || static_cast<size_t>(row) >= review_.Lines(kind).size()) return;
    review_.Remove(kind, row);
    const QSignalBlocker blocker(ListOf(kind));
    delete ListOf(kind)->takeItem(row);
    ClearSelection(kind);
    PaintCalendar();
}

void ScheduleReviewWindow::ClearSelection(ListKind kind)
{
    QListWidget* list = ListOf(kind);
    const QSignalBlocker blocker(list);
    list->setCurrentRow(-1);
    list->clearSelection();
}

void ScheduleReviewWindow::ClearBoxes()
{
    Text1->clear();
    Text2->clear();
    Text3->clear();
}

void ScheduleReviewWindow::SplitIntoBoxes(const QListWidgetItem* item)
{
    if (!item) return;
    const ScheduleLineParts parts = SplitScheduleLine(item->text().toStdString());
    Text1->setText(ToQt(parts.firstDate));
    Text2->setText(ToQt(parts.lastDate));
    Text3->setText(ToQt(parts.content));
}

void ScheduleReviewWindow::OnEnter(QObject* box)
{
    if (box == Text3) {
        Command2->setFocus();
        return;
    }
    QLineEdit* dateBox = box == Text1 ? Text1 : Text2;
    if (dateBox->text().isEmpty()) {
        if (box == Text2) Text3->setFocus();
        return;
    }
    const DateResult date = ParseDate(context_, TextOf(dateBox));
    if (date.Rejected()) {
        dateBox->clear();
        dateBox->setFocus();
        return;
    }
    dateBox->setText(ToQt(date.DateText));
    (box == Text1 ? Text2 : Text3)->setFocus();
}

void ScheduleReviewWindow::ChangeOrAdd(ListKind kind)
{
    const DateResult first = ParseDate(context_, TextOf(Text1));
    if (first.Rejected()) {
        Text1->setFocus();
        return;
    }
    std::string lastDate;
    if (!Text2->text().isEmpty()) {
        const DateResult last = ParseDate(context_, TextOf(Text2));
        if (last.Rejected()) {
            Text2->setFocus();
            return;
        }
        lastDate = last.DateText;
    }
    const bool contentEmpty = Text3->text().isEmpty();
    const std::string line = BuildScheduleLine(first.DateText, lastDate, TextOf(Text3));
    RemoveRow(kind, ChosenRow(ListOf(kind)));
    ClearBoxes();
    if (contentEmpty) Text3->setFocus();
    InsertLine(kind, line);
}

void ScheduleReviewWindow::Delete(ListKind kind)
{
    const int row = ChosenRow(ListOf(kind));
    if (row < 0) return;
    const bool appointments = kind == ListKind::Appointments;
    if (!context_.platform.dialogs.Confirm(appointments ? "予定を削除しますか？" : "Ｘdayを削除しますか？",
                                           appointments ? "予定削除の確認" : "Ｘday削除の確認"))
        return;
    RemoveRow(kind, row);
    ClearBoxes();
}

void ScheduleReviewWindow::MarkXdayDone()
{
    const int row = ChosenRow(List2);
    if (row < 0) return;
    if (!context_.platform.dialogs.Confirm("Ｘdayを処理済みにしますか？", "Ｘday処理済み確認")) return;
    const FileResult archived = review_.ArchiveXday(row);
    if (!archived) {
        context_.platform.dialogs.Tell(
            "旧データに書き込めなかったので、Ｘdayはそのまま残します。\n" + archived.error, kTitle);
        return;
    }
    ShowLines(ListKind::Xdays);
    ClearBoxes();
}

void ScheduleReviewWindow::ArchivePastLines(ListKind kind)
{
    const FileResult archived = review_.ArchivePast(kind, TodayScheduleDate(context_.platform.clock));
    if (!archived)
        context_.platform.dialogs.Tell(
            "旧データに書き込めなかったので、何も移していません。\n" + archived.error, "旧データの整理");
    ShowLines(kind);
}

void ScheduleReviewWindow::Save()
{
    if (!ConfirmUnstorableText(context_.platform.dialogs, review_.TypedTexts(), kTitle)) return;
    const FileResult saved = review_.Save(review_.Path());
    if (!saved) {
        // The lists stay in the window, so the user can try again.
        context_.platform.dialogs.Tell("スケジュールを保存できなかった。\n" + saved.error, kTitle);
        context_.SayWithEnding("スケジュールを保存できなかった");
        return;
    }
    context_.SayWithEnding("スケジュールの変更を完了");
    close();
}

void ScheduleReviewWindow::Cancel()
{
    context_.SayWithEnding("スケジュールの変更を中止");
    close();
}

ScheduleTidyWindow* ScheduleReviewWindow::OpenTidyWindow()
{
    if (!tidy_) tidy_ = new ScheduleTidyWindow(context_, *this, this);
    tidy_->show();
    tidy_->raise();
    return tidy_;
}

ArchiveViewerWindow* ScheduleReviewWindow::OpenArchiveViewer()
{
    // Not a child of this window: the viewer keeps its own text and question when this closes.
    auto* viewer = new ArchiveViewerWindow(context_);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
    return viewer;
}

void ScheduleReviewWindow::closeEvent(QCloseEvent* event)
{
    if (tidy_) tidy_->close();
    QWidget::closeEvent(event);
}
