#include "windows/diary_file_dialog.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "windows/enter_key.h"
#include "windows/list_choice.h"
#include "windows/new_button.h"
#include "windows/qt_glue.h"
#include "windows/window_behaviour.h"

DiaryFileDialog::DiaryFileDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("EDITFILE");
    setWindowTitle(QString::fromUtf8(" ファィルの指定"));
    setModal(false);

    File1 = new QListWidget(this);
    File1->setObjectName("File1");
    File1->setGeometry(12, 12, 208, 160);
    Label1 = new QLabel(QString::fromUtf8("ﾌｧｲﾙ名"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(12, 184, 56, 26);
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setGeometry(72, 184, 148, 26);
    Text1->installEventFilter(this);
    Command1 = NewButton(this, "Command1", "読込", QRect(232, 12, 88, 30));
    Command2 = NewButton(this, "Command2", "破棄", QRect(232, 50, 88, 30));
    Command3 = NewButton(this, "Command3", "保存", QRect(232, 88, 88, 30));
    Command4 = NewButton(this, "Command4", "中止", QRect(232, 126, 88, 30));
    setTabOrder(File1, Text1);
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    setFixedSize(332, 222);

    ConnectChoice(File1, this, [this](QListWidgetItem* item) { Text1->setText(item->text()); });
    connect(Command1, &QPushButton::clicked, this, [this] { Choose(Choice::Load); });
    connect(Command2, &QPushButton::clicked, this, [this] { Choose(Choice::Discard); });
    connect(Command3, &QPushButton::clicked, this, [this] { Choose(Choice::Save); });
    connect(Command4, &QPushButton::clicked, this, [this] { hide(); });
    CloseOnEscape(this, Command4);
}

void DiaryFileDialog::Propose(const std::string& name)
{
    ListPages();
    Text1->setText(QString::fromStdString(name));
    BringForward(this);
}

void DiaryFileDialog::ListPages()
{
    File1->clear();
    File1->addItems(QDir::current().entryList({"*.NIK"}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void DiaryFileDialog::Choose(Choice choice)
{
    emit chosen(choice, Text1->text().toStdString());
}

bool DiaryFileDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && IsEnterPress(event)) {
        Command1->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
