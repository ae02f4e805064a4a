#include "printing/label_buffer.h"

#include <algorithm>

#include "core/cp932.h"
#include "core/cp932_bytes.h"

namespace {

// The longest prefix of whole characters of CP932 bytes that fits into limit bytes.
size_t WholeCharacters(std::string_view bytes, size_t limit)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t next = i + Cp932CharLength(bytes.data(), i, bytes.size());
        if (next > limit) break;
        i = next;
    }
    return i;
}

// Blanks the halves of double-byte characters that overwriting [start, end) would cut off.
void BlankCutCharacters(std::string& buffer, size_t start, size_t end)
{
    size_t i = 0;
    while (i < end) {
        const bool wide = Cp932CharLength(buffer.data(), i, buffer.size()) == 2;
        if (wide && i + 1 == start) buffer[i] = ' ';
        if (wide && i + 1 == end) buffer[i + 1] = ' ';
        i += wide ? 2 : 1;
    }
}

}  // namespace

void PlaceText(std::string& buffer, long long column, long long width, std::string_view text)
{
    const auto size = static_cast<long long>(buffer.size());
    if (column < 1 || column > size || width <= 0) return;
    const auto start = static_cast<size_t>(column - 1);
    const std::string bytes = EncodeCp932(text);
    const auto count =
        static_cast<size_t>(std::min({width, size - (column - 1), static_cast<long long>(bytes.size())}));
    if (count == 0) return;
    std::string piece = bytes.substr(0, WholeCharacters(bytes, count));
    piece.resize(count, ' ');
    BlankCutCharacters(buffer, start, start + count);
    buffer.replace(start, count, piece);
}
