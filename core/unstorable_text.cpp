#include "core/unstorable_text.h"

#include <string_view>

#include "core/cp932.h"
#include "platform/dialogs.h"

namespace {

// The question names the line with the first character that cannot be stored, cut short
// so that a long text still fits the box.
std::string_view FirstUnstorableLine(std::string_view text)
{
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        if (!CanEncodeCp932(line)) return line;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return {};
}

}  // namespace

bool ConfirmUnstorableText(Dialogs& dialogs, const std::vector<std::string>& texts, const std::string& title)
{
    for (const std::string& text : texts) {
        if (CanEncodeCp932(text)) continue;
        const std::string line = ShortenedText(FirstUnstorableLine(text), kShownValueChars);
        return dialogs.Confirm(
            "Shift-JISで保存できない文字があります（「?」で保存されます）。\n" + line + "\n保存しますか？",
            title, DialogIcon::Exclamation);
    }
    return true;
}

bool ConfirmUnstorableText(Dialogs& dialogs, const std::string& text, const std::string& title)
{
    return ConfirmUnstorableText(dialogs, std::vector<std::string>{text}, title);
}
