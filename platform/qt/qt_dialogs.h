#pragma once

#include "platform/dialogs.h"

class QWidget;

// Message boxes and input boxes of Qt, shown over the active window.
class QtDialogs : public Dialogs {
public:
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;

protected:
    DialogAnswer ShowMessageBox(const std::string& text, DialogButtons buttons, const std::string& title,
                                DialogIcon icon) override;
};
