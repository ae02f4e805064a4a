#include "windows/clipboard_edit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "core/text.h"
#include "platform/clipboard.h"

namespace {

void PutOnClipboard(const QString& text, Clipboard& clipboard)
{
    clipboard.Clear();
    clipboard.SetText(text.toStdString());
}

// The editor marks line breaks in a selection as paragraph separators.
QString SelectedPlainText(const QPlainTextEdit& box)
{
    return box.textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

}  // namespace

void CutSelection(QLineEdit& box, Clipboard& clipboard)
{
    PutOnClipboard(box.selectedText(), clipboard);
    if (box.hasSelectedText()) box.del();
}

void CopySelection(QLineEdit& box, Clipboard& clipboard)
{
    PutOnClipboard(box.selectedText(), clipboard);
}

void PasteClipboard(QLineEdit& box, Clipboard& clipboard)
{
    box.insert(QString::fromStdString(ReplaceLineBreaks(clipboard.Text(), " ")));
}

void CutSelection(QPlainTextEdit& box, Clipboard& clipboard)
{
    PutOnClipboard(SelectedPlainText(box), clipboard);
    box.textCursor().removeSelectedText();
}

void CopySelection(QPlainTextEdit& box, Clipboard& clipboard)
{
    PutOnClipboard(SelectedPlainText(box), clipboard);
}

void PasteClipboard(QPlainTextEdit& box, Clipboard& clipboard)
{
    // CR LF on the clipboard would otherwise become two line breaks.
    box.insertPlainText(QString::fromStdString(ReplaceLineBreaks(clipboard.Text(), "\n")));
}

namespace {

template <typename Box>
void Apply(Clipboard& clipboard, Box& box, EditCommand command)
{
    switch (command) {
        case EditCommand::Cut:
            CutSelection(box, clipboard);
            break;
        case EditCommand::Copy:
            CopySelection(box, clipboard);
            break;
        case EditCommand::Paste:
            PasteClipboard(box, clipboard);
            break;
    }
}

}  // namespace

void ApplyEditCommand(Clipboard& clipboard, QLineEdit* box, EditCommand command)
{
    Apply(clipboard, *box, command);
}

void ApplyEditCommand(Clipboard& clipboard, QPlainTextEdit* box, EditCommand command)
{
    Apply(clipboard, *box, command);
}
