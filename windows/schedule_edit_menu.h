#pragma once

#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <functional>
#include <string>
#include <vector>

#include "core/context.h"
#include "windows/clipboard_edit.h"

// Adds the menu "編集" (objectName Menuedit) with "切り取り", "コピー", "張り付け" (each with the
// dynamic property index 0 to 2) and calls onCommand for the chosen item.
QMenu* AddScheduleEditMenu(QMenuBar* bar, std::function<void(EditCommand)> onCommand);

// Lines holding characters that Shift-JIS cannot store would be written with "?" in their
// place: the user is asked first. True when writing may go on.
bool ConfirmEncodable(Context& context, const std::vector<std::string>& lines, const std::string& title);
