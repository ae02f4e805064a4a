#include "windows/schedule_edit_menu.h"

#include "core/cp932.h"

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
