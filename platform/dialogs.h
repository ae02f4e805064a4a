#pragma once

#include <string>

enum class DialogButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class DialogIcon { None, Information, Exclamation, Critical, Question };
enum class DialogAnswer { Ok, Cancel, Yes, No };

// Modal message and input boxes.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual DialogAnswer MessageBox(const std::string& text, DialogButtons buttons, const std::string& title,
                                    DialogIcon icon) = 0;
    // Returns the typed text, or "" when the user cancels.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText = "") = 0;

    // Shorthand for a confirmation with OK and Cancel: true only for OK.
    bool Confirm(const std::string& text, const std::string& title, DialogIcon icon = DialogIcon::Question)
    {
        return MessageBox(text, DialogButtons::OkCancel, title, icon) == DialogAnswer::Ok;
    }
    // Shorthand for a notice with one OK button.
    void Tell(const std::string& text, const std::string& title, DialogIcon icon = DialogIcon::Exclamation)
    {
        MessageBox(text, DialogButtons::Ok, title, icon);
    }
};
