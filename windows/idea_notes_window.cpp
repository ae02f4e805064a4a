#include "windows/idea_notes_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>

#include "core/text.h"
#include "core/unstorable_text.h"
#include "notes/idea_notes_file.h"
#include "windows/clipboard_edit.h"
#include "windows/edit_menu.h"
#include "windows/enter_key_filter.h"
#include "windows/qt_glue.h"
#include "windows/window_behaviour.h"

namespace {

constexpr int kMargin = 16;
const char* const kTitle = "ｱｲﾃﾞｱﾉｰﾄ";

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int left, int top)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setGeometry(left, top, 100, 32);
    return button;
}

}  // namespace

IdeaNotesWindow::IdeaNotesWindow(Context& context, QWidget* parent) : QWidget(parent), context_(context)
{
    setObjectName("TOMOKA7");
    setWindowFlag(Qt::Window);
    setWindowTitle(QString::fromUtf8(kTitle));

    menuBar_ = new QMenuBar(this);
    Menuedit = AddEditMenu(menuBar_, [this](EditCommand command) {
        ApplyEditCommand(context_.platform.clipboard, Text1, command);
    });
    const int top = menuBar_->sizeHint().height();

    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setGeometry(kMargin, top + 8, 560, 280);
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setGeometry(kMargin, top + 296, 560, 26);

    Command1 = MakeButton(this, "Command1", "削除", kMargin, top + 334);
    Command2 = MakeButton(this, "Command2", "採用", kMargin + 108, top + 334);
    Command3 = MakeButton(this, "Command3", "保存", kMargin + 216, top + 334);
    Command4 = MakeButton(this, "Command4", "中止", kMargin + 324, top + 334);
    setTabOrder(List1, Text1);
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    resize(593, top + 380);

    connect(List1, &QListWidget::itemClicked, this, [this] { ShowSelectedNote(); });
    connect(List1, &QListWidget::currentRowChanged, this, [this] { ShowSelectedNote(); });
    connect(Command1, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Adopt(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Save(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Cancel(); });
    CloseOnEscape(this, Command4);
    // Enter in the note box goes to "採用", which takes the note.
    MoveFocusOnEnter(this, {{Text1, Command2}});
}

void IdeaNotesWindow::Open()
{
    if (!isVisible()) {
        LoadList();
        Text1->clear();
    }
    BringForward(this);
}

void IdeaNotesWindow::LoadList()
{
    List1->clear();
    IdeaNotesRead read = ReadIdeaNotes();
    if (read.unreadable)
        context_.platform.dialogs.Tell(
            std::string(kIdeaNotesFile) + " を読み込めません。保存するとこのファイルは置き換えられます。",
            kTitle);
    QStringList items;
    items.reserve(static_cast<qsizetype>(read.notes.size()));
    for (const std::string& note : read.notes) items.push_back(QString::fromStdString(note));
    List1->addItems(items);
    ForgetSelection();
}

void IdeaNotesWindow::ShowSelectedNote()
{
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (selected.isEmpty()) return;
    Text1->clear();
    Text1->setText(selected.front()->text());
}

void IdeaNotesWindow::ForgetSelection()
{
    // Removing a row makes the list select a neighbour; the next adopt or delete must not
    // act on a note the user never chose.
    List1->setCurrentItem(nullptr);
    List1->clearSelection();
}

void IdeaNotesWindow::Adopt()
{
    const QString note = QString::fromStdString(OneLineNote(Text1->text().toStdString()));
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (!selected.isEmpty()) delete List1->takeItem(List1->row(selected.front()));
    ForgetSelection();
    Text1->clear();
    List1->addItem(note);
    Text1->setFocus();
}

void IdeaNotesWindow::DeleteSelected()
{
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (selected.isEmpty()) return;
    if (!context_.platform.dialogs.Confirm("この覚え書き削除しますか？", "ｱｲﾃﾞｱﾉｰﾄ削除の確認")) return;
    delete List1->takeItem(List1->row(selected.front()));
    ForgetSelection();
    Text1->clear();
}

std::vector<std::string> IdeaNotesWindow::Notes() const
{
    std::vector<std::string> notes;
    notes.reserve(static_cast<size_t>(List1->count()));
    for (int i = 0; i < List1->count(); ++i) notes.push_back(List1->item(i)->text().toStdString());
    return notes;
}

void IdeaNotesWindow::Save()
{
    const std::vector<std::string> notes = Notes();
    Dialogs& dialogs = context_.platform.dialogs;
    if (!ConfirmUnstorableText(dialogs, notes, kTitle)) return;
    if (const FileResult result = WriteIdeaNotes(notes); !result) {
        dialogs.Tell("アイデアノートを保存できませんでした。\n" + result.error, kTitle, DialogIcon::Critical);
        return;
    }
    context_.SayWithEnding("アイデアノートの変更を完了");
    hide();
}

void IdeaNotesWindow::Cancel()
{
    context_.SayWithEnding("アイデアノートの変更を中止");
    hide();
    List1->clear();
}

void IdeaNotesWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    List1->resize(FollowWindow(width(), 200, 500, List1->width()), List1->height());
    Text1->resize(FollowWindow(width(), 200, 500, Text1->width()), Text1->height());
    menuBar_->resize(width(), menuBar_->sizeHint().height());
}

void IdeaNotesWindow::closeEvent(QCloseEvent* event)
{
    // The window never closes itself ("保存" and "中止" hide it), so a close is the user's
    // from the title bar: it drops the edits as "中止" does, and says so.
    Cancel();
    QWidget::closeEvent(event);
}
