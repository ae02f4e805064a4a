#include "core/utf8.h"

char32_t NextCodePoint(std::string_view text, size_t& index)
{
    const auto b0 = static_cast<unsigned char>(text[index]);
    int length = 1;
    char32_t cp = b0;
    if (b0 >= 0xF0 && b0 < 0xF8) {
        length = 4;
        cp = b0 & 0x07;
    } else if (b0 >= 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0x80) {
        ++index;
        return 0xFFFD;
    }
    if (index + length > text.size()) {
        index = text.size();
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[index + k]);
        if ((b & 0xC0) != 0x80) {
            index += k;
            return 0xFFFD;
        }
        cp = cp << 6 | (b & 0x3F);
    }
    index += length;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | cp >> 6));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | cp >> 12));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | cp >> 18));
        out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
