#pragma once

class Clipboard;
class QLineEdit;
class QPlainTextEdit;

// The edit menus' cut, copy and paste on a text box through the program's clipboard:
// cut and copy empty the clipboard and put the selected text on it, cut then deletes the
// selection; paste replaces the selection by the clipboard's text.

void CutSelection(QLineEdit& box, Clipboard& clipboard);
void CopySelection(QLineEdit& box, Clipboard& clipboard);
// A one-line box stays one line: pasted line breaks become a blank.
void PasteClipboard(QLineEdit& box, Clipboard& clipboard);

void CutSelection(QPlainTextEdit& box, Clipboard& clipboard);
void CopySelection(QPlainTextEdit& box, Clipboard& clipboard);
void PasteClipboard(QPlainTextEdit& box, Clipboard& clipboard);

// The three items of an edit menu, in menu order.
enum class EditCommand { Cut = 0, Copy = 1, Paste = 2 };
void ApplyEditCommand(Clipboard& clipboard, QLineEdit* box, EditCommand command);
void ApplyEditCommand(Clipboard& clipboard, QPlainTextEdit* box, EditCommand command);
