#include "platform/dialogs.h"

namespace {

constexpr std::string_view kEllipsis = "…";

bool StartsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The byte offset where character number maxChars (counted from 0) starts, or npos when the
// text has no more characters than that. Reads no further than it needs.
size_t CutOffset(std::string_view text, size_t maxChars)
{
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!StartsCharacter(text[i])) continue;
        if (chars++ == maxChars) return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::string ShortenedText(std::string_view text, size_t maxChars)
{
    const size_t cut = CutOffset(text, maxChars);
    if (cut == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, cut)).append(kEllipsis);
}

std::string ShortenedMessage(std::string_view text)
{
    std::string shown;
    for (size_t lines = 0; !text.empty(); ++lines) {
        if (lines == kShownLines) return shown.append(kEllipsis);
        const size_t end = text.find('\n');
        shown += ShortenedText(text.substr(0, end), kShownLineChars);
        if (end == std::string_view::npos) break;
        shown += '\n';
        text.remove_prefix(end + 1);
    }
    return shown;
}
