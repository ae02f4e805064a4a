#include "windows/diary_editor_window.h"

#include <QCloseEvent>
#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "core/line_file.h"
#include "core/text.h"
#include "core/unstorable_text.h"
#include "notes/diary_page.h"
#include "windows/clipboard_edit.h"
#include "windows/diary_file_dialog.h"
#include "windows/enter_key_filter.h"
#include "windows/qt_glue.h"
#include "windows/window_behaviour.h"

namespace {

constexpr int kRowTop = 12;
constexpr int kTextLeft = 10;
constexpr int kTextTop = 52;
const char* const kTitle = "日記";
// The file dialog's messages carry the diary book's name.
const char* const kFileTitle = "日記帳";

template <typename Widget>
Widget* Place(Widget* widget, const char* name, int& left, int width)
{
    widget->setObjectName(name);
    widget->setGeometry(left, kRowTop, width, 28);
    left += width + 4;
    return widget;
}

}  // namespace

DiaryEditorWindow::DiaryEditorWindow(Context& context, QWidget* parent) : QWidget(parent), context_(context)
{
    setObjectName("EDITFRM");
    setWindowFlag(Qt::Window);
    setWindowTitle(QString::fromUtf8(kTitle));

    int left = kTextLeft;
    auto button = [this, &left](const char* name, const char* caption, int width) {
        return Place(new QPushButton(QString::fromUtf8(caption), this), name, left, width);
    };
    auto box = [this, &left](const char* name, int width) {
        return Place(new QLineEdit(this), name, left, width);
    };
    Command2 = button("Command2", "年", 32);
    Text2 = box("Text2", 110);
    Command3 = button("Command3", "月", 32);
    Text3 = box("Text3", 40);
    Command4 = button("Command4", "日", 32);
    Text4 = box("Text4", 40);
    left += 12;
    Command1 = button("Command1", "ファィル", 72);
    Command6 = button("Command6", "切取", 56);
    Command7 = button("Command7", "コピー", 56);
    Command8 = button("Command8", "張付", 56);
    Command5 = button("Command5", "終了", 56);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName("Text1");
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font;
    font.setFamilies({"System", "IPAGothic"});
    font.setPointSizeF(13.5);
    Text1->setFont(font);
    Text1->move(kTextLeft, kTextTop);

    QWidget* order[] = {Command2, Text2,    Command3, Text3,    Command4, Text4,
                        Command1, Command6, Command7, Command8, Command5, Text1};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    MoveFocusOnEnter(this, {{Text2, Text3}, {Text3, Text4}, {Text4, Command1}});
    fileDialog_ = new DiaryFileDialog(this);
    connect(fileDialog_, &DiaryFileDialog::chosen, this, &DiaryEditorWindow::OnFileChosen);
    resize(std::max(left + kTextLeft, 720), 480);

    connect(Text2, &QLineEdit::textChanged, this,
            [this](const QString& text) { LoadTextFile(text.toStdString()); });
    connect(Command2, &QPushButton::clicked, this, [this] { StepYear(); });
    connect(Command3, &QPushButton::clicked, this, [this] { StepMonth(); });
    connect(Command4, &QPushButton::clicked, this, [this] { StepDay(); });
    connect(Command1, &QPushButton::clicked, this, [this] { ShowFileDialog(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Finish(); });
    CloseOnEscape(this, Command5);
    Clipboard& clipboard = context_.platform.clipboard;
    connect(Command6, &QPushButton::clicked, this, [this, &clipboard] { CutSelection(*Text1, clipboard); });
    connect(Command7, &QPushButton::clicked, this, [this, &clipboard] { CopySelection(*Text1, clipboard); });
    connect(Command8, &QPushButton::clicked, this, [this, &clipboard] { PasteClipboard(*Text1, clipboard); });
}

void DiaryEditorWindow::Open()
{
    if (!isVisible()) {
        // Opening always counts as a change of the year box, so today's year is looked up.
        {
            const QSignalBlocker quiet(Text2);
            Text2->clear();
        }
        const std::string today = context_.platform.clock.DateText();
        Text2->setText(QString::fromStdString(MidChars(today, 1, 4)));
        Text3->setText(QString::fromStdString(MidChars(today, 6, 2)));
        Text4->setText(QString::fromStdString(MidChars(today, 9, 2)));
    }
    BringForward(this);
}

bool DiaryEditorWindow::MayDropText()
{
    if (Text1->document()->isEmpty() || !Text1->document()->isModified()) return true;
    return context_.platform.dialogs.Confirm("書きかけの日記が消えます。よろしいですか？", kTitle,
                                             DialogIcon::Exclamation);
}

bool DiaryEditorWindow::LoadTextFile(const std::string& name, bool fromDialog)
{
    if (name.empty()) return true;
    if (!MayDropText()) return false;
    {
        // The year box showing the name is no further change to act on.
        const QSignalBlocker quiet(Text2);
        Text2->setText(QString::fromStdString(name));
    }
    Text1->clear();
    const DiaryLoad load = ReadDiaryPage(name);
    if (load.status == DiaryLoadStatus::Loaded) {
        Text1->setPlainText(QString::fromStdString(load.text));
    } else if (fromDialog || load.status == DiaryLoadStatus::TooLarge ||
               load.status == DiaryLoadStatus::Unreadable) {
        const std::string message = load.message.empty() ? name + " が見つかりません" : load.message;
        context_.platform.dialogs.Tell(message, kTitle);
    }
    Text1->document()->setModified(false);
    return true;
}

std::string DiaryEditorWindow::DiaryFileName() const
{
    return ::DiaryFileName(Text2->text().toStdString(), Text3->text().toStdString(),
                           Text4->text().toStdString());
}

std::string DiaryEditorWindow::DiaryText() const
{
    return Text1->toPlainText().toStdString();
}

void DiaryEditorWindow::EmptyText()
{
    Text1->clear();
    Text1->document()->setModified(false);
}

void DiaryEditorWindow::OnFileChosen(DiaryFileDialog::Choice choice, const std::string& name)
{
    bool done = true;
    switch (choice) {
        case DiaryFileDialog::Choice::Load:
            done = LoadTextFile(name, true);
            break;
        case DiaryFileDialog::Choice::Discard:
            EmptyText();
            break;
        case DiaryFileDialog::Choice::Save:
            done = SavePage(name);
            break;
    }
    if (done) fileDialog_->hide();
}

bool DiaryEditorWindow::SavePage(const std::string& name)
{
    Dialogs& dialogs = context_.platform.dialogs;
    if (const std::string problem = DiaryNameProblem(name); !problem.empty()) {
        dialogs.Tell(problem, kFileTitle);
        return false;
    }
    if (FileSize(name) > 0 && !dialogs.Confirm("更新しますか？", "同一ファィルが存在")) return false;
    const std::string text = DiaryText();
    if (!ConfirmUnstorableText(dialogs, text, kFileTitle)) return false;
    if (const FileResult result = WriteDiaryPage(name, text); !result) {
        dialogs.Tell("日記を保存できませんでした。\n" + result.error, kFileTitle, DialogIcon::Critical);
        return false;
    }
    EmptyText();
    context_.SayWithEnding("日記帳を記録");
    return true;
}

void DiaryEditorWindow::StepYear()
{
    Text2->setText(QString::fromStdString(StepDateBox(Text2->text().toStdString(), 0)));
}

void DiaryEditorWindow::StepMonth()
{
    Text3->setText(QString::fromStdString(StepDateBox(Text3->text().toStdString(), 12)));
}

void DiaryEditorWindow::StepDay()
{
    Text4->setText(QString::fromStdString(StepDateBox(Text4->text().toStdString(), 31)));
}

void DiaryEditorWindow::ShowFileDialog()
{
    fileDialog_->Propose(DiaryFileName());
}

void DiaryEditorWindow::Finish()
{
    if (!Text1->document()->isEmpty()) {
        ShowFileDialog();
        return;
    }
    fileDialog_->hide();
    hide();
}

void DiaryEditorWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Text1->resize(FollowWindow(width(), 200, 300, Text1->width()),
                  FollowWindow(height(), 1000, 1050, Text1->height()));
}

void DiaryEditorWindow::closeEvent(QCloseEvent* event)
{
    // The editor never closes itself ("終了" and saving hide it), so a close is the user's
    // from the title bar: with text on the page it works as "終了" and offers the page for
    // saving instead of losing it.
    if (!Text1->document()->isEmpty()) {
        ShowFileDialog();
        event->ignore();
        return;
    }
    fileDialog_->hide();
    QWidget::closeEvent(event);
}
