#include "windows/schedule_entry_window.h"

#include <QGridLayout>
#include <QMenuBar>

#include "core/unstorable_text.h"
#include "schedule/parse_date.h"
#include "schedule/schedule_file.h"
#include "schedule/schedule_line.h"
#include "schedule/schedule_target.h"
#include "windows/edit_menu.h"
#include "windows/enter_key_filter.h"
#include "windows/qt_glue.h"
#include "windows/window_behaviour.h"

namespace {

const QString kTitle = QStringLiteral("予定の入力");

}  // namespace

ScheduleEntryWindow::ScheduleEntryWindow(Context& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context)
{
    setObjectName("TOMOKA4");
    setWindowTitle(kTitle);

    Label4 = Named(new QLabel(this), "Label4");
    Text1 = Named(new QLineEdit(this), "Text1");
    Text2 = Named(new QLineEdit(this), "Text2");
    Text3 = Named(new QLineEdit(this), "Text3");
    Text3->setMinimumWidth(420);
    Command1 = Named(new QPushButton(QStringLiteral("予定登録"), this), "Command1");
    Command2 = Named(new QPushButton(QStringLiteral("中止"), this), "Command2");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label4, 0, 0, 1, 4);
    grid->addWidget(Named(new QLabel(QStringLiteral("予定開始日"), this), "Label1"), 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(
        Named(new QLabel(QStringLiteral("例 .1999/09/09   94/12/01  95/11/1  12/25"), this), "Label3"), 1, 2,
        1, 2);
    grid->addWidget(Named(new QLabel(QStringLiteral("予定終了日"), this), "Label2"), 2, 0);
    grid->addWidget(Text2, 2, 1);
    grid->addWidget(Named(new QLabel(QStringLiteral("予定"), this), "Label5"), 3, 0);
    grid->addWidget(Text3, 3, 1, 1, 3);
    grid->addWidget(Command1, 4, 2);
    grid->addWidget(Command2, 4, 3);

    auto* bar = new QMenuBar(this);
    grid->setMenuBar(bar);
    AddEditMenu(
        bar, [this](EditCommand command) { ApplyEditCommand(context_.platform.clipboard, Text3, command); });

    auto* enter = new EnterKeyFilter(this, [this](QObject* box) { OnEnter(box); });
    for (QLineEdit* box : {Text1, Text2, Text3}) enter->Watch(box);
    connect(Command1, &QPushButton::clicked, this, [this] { Register(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Cancel(); });
    CloseOnEscape(this, Command2);
    Prepare();
}

void ScheduleEntryWindow::Prepare()
{
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Label4->setText(ToQt("予定を登録して欲しい" + context_.state.words.ending));
    // A window closed from its buttons would otherwise open again with the focus on one of them.
    Text1->setFocus();
}

void ScheduleEntryWindow::OnEnter(QObject* box)
{
    if (box == Text3) {
        Command1->setFocus();
        return;
    }
    QLineEdit* dateBox = box == Text1 ? Text1 : Text2;
    QWidget* next = box == Text1 ? static_cast<QWidget*>(Text2) : Text3;
    if (dateBox->text().isEmpty()) {
        (box == Text1 ? static_cast<QWidget*>(Command1) : Text3)->setFocus();
        return;
    }
    const DateResult date = ParseDate(context_, TextOf(dateBox));
    if (date.Rejected()) {
        Label4->setText(ToQt("日付が間違い" + context_.state.words.ending));
        dateBox->setFocus();
        return;
    }
    dateBox->setText(ToQt(date.DateText));
    next->setFocus();
}

void ScheduleEntryWindow::Register()
{
    if (Text1->text().isEmpty() && Text3->text().isEmpty()) {
        context_.SayWithEnding("スケジュール登録中止");
        close();
        return;
    }
    const DateResult first = ParseDate(context_, TextOf(Text1));
    if (first.Rejected()) {
        Text1->setFocus();
        return;
    }
    const DateResult last = ParseDate(context_, TextOf(Text2));
    if (last.Rejected()) {
        Text2->setFocus();
        return;
    }
    const std::string record = BuildScheduleLine(first.DateText, last.DateText, TextOf(Text3));
    if (!ConfirmUnstorableText(context_.platform.dialogs, record, kTitle.toStdString())) return;
    context_.SayWithEnding(record + "をスケジュールに登録完了");
    const FileResult appended =
        AppendAppointment(context_.state.config.ScheduleFileName, record, FilesInOtherUse(context_.state));
    if (!appended) {
        // The boxes stay filled so that nothing typed is lost.
        context_.SayWithEnding("スケジュールに書き込めなかった（" + appended.error + "）");
        return;
    }
    Text1->clear();
    Text2->clear();
    Text3->clear();
    context_.stage.SetCharacterName(context_.state.config.CharacterName);
    close();
}

void ScheduleEntryWindow::Cancel()
{
    context_.SayWithEnding("スケジュール登録を中止");
    close();
}
