#include "windows/schedule_edit_menu.h"

#include <QTextCursor>

#include "core/cp932.h"

namespace {

void PutSelectionOnClipboard(Clipboard& clipboard, const QString& selected)
{
    clipboard.Clear();
    clipboard.SetText(selected.toStdString());
}

}  // namespace

void ApplyEditCommand(Clipboard& clipboard, QLineEdit* box, EditCommand command)
{
    switch (command) {
        case EditCommand::Cut:
            PutSelectionOnClipboard(clipboard, box->selectedText());
            box->del();
            break;
        case EditCommand::Copy:
            PutSelectionOnClipboard(clipboard, box->selectedText());
            break;
        case EditCommand::Paste:
            box->insert(QString::fromStdString(clipboard.Text()));
            break;
    }
}

void ApplyEditCommand(Clipboard& clipboard, QPlainTextEdit* box, EditCommand command)
{
    QTextCursor cursor = box->textCursor();
    switch (command) {
        case EditCommand::Cut:
            // QTextCursor marks line breaks in a selection as U+2029.
            PutSelectionOnClipboard(clipboard, cursor.selectedText().replace(QChar(0x2029), u'\n'));
            cursor.removeSelectedText();
            break;
        case EditCommand::Copy:
            PutSelectionOnClipboard(clipboard, cursor.selectedText().replace(QChar(0x2029), u'\n'));
            break;
        case EditCommand::Paste:
            cursor.insertText(QString::fromStdString(clipboard.Text()));
            break;
    }
    box->setTextCursor(cursor);
}

QMenu* AddScheduleEditMenu(QMenuBar* bar, std::function<void(EditCommand)> onCommand)
{
    QMenu* menu = bar->addMenu(QStringLiteral("編集"));
    menu->setObjectName("Menuedit");
    const char* captions[] = {"切り取り", "コピー", "張り付け"};
    for (int i = 0; i < 3; ++i) {
        QAction* action = menu->addAction(QString::fromUtf8(captions[i]));
        action->setObjectName("MenueditItem");
        action->setProperty("index", i);
        QObject::connect(action, &QAction::triggered, menu,
                         [onCommand, i] { onCommand(static_cast<EditCommand>(i)); });
    }
    return menu;
}

bool ConfirmEncodable(Context& context, const std::vector<std::string>& lines, const std::string& title)
{
    for (const std::string& line : lines) {
        if (CanEncodeCp932(line)) continue;
        return context.platform.dialogs.Confirm(
            "Shift-JISで保存できない文字があります（「?」で保存されます）。\n" + line + "\n保存しますか？",
            title, DialogIcon::Exclamation);
    }
    return true;
}
