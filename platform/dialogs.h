#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class DialogButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class DialogIcon { None, Information, Exclamation, Critical, Question };
enum class DialogAnswer { Ok, Cancel, Yes, No };

// What a box shows at most: a value taken from a file (a name line of many megabytes) would
// make a box that takes minutes to lay out. Longer lines and texts end in "…".
inline constexpr size_t kShownLineChars = 200;
inline constexpr size_t kShownLines = 40;
// What a message shows of one value it quotes (a name, a line of a file).
inline constexpr size_t kShownValueChars = 40;

// The text cut to at most maxChars characters (UTF-8), "…" in place of what is left out.
std::string ShortenedText(std::string_view text, size_t maxChars);
// Every line cut to kShownLineChars characters, and at most kShownLines lines.
std::string ShortenedMessage(std::string_view text);

// Modal message and input boxes. Every message box shows its text and title shortened.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    DialogAnswer MessageBox(const std::string& text, DialogButtons buttons, const std::string& title,
                            DialogIcon icon)
    {
        return ShowMessageBox(ShortenedMessage(text), buttons, ShortenedText(title, kShownLineChars), icon);
    }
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

protected:
    virtual DialogAnswer ShowMessageBox(const std::string& text, DialogButtons buttons,
                                        const std::string& title, DialogIcon icon) = 0;
};
