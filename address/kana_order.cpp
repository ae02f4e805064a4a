#include "address/kana_order.h"

#include <array>
#include <cstdint>

#include "core/cp932_bytes.h"

namespace {

// The kana of U+3041 to U+3096 (katakana U+30A1 to U+30F6 lie alike), each as its plain
// letter's place in the index order (from 1) and its variant: 0 plain, 1 small, 2 voiced,
// 3 half-voiced.
struct KanaPlace {
    std::uint8_t letter = 0;
    std::uint8_t variant = 0;
};
constexpr int kKanaCount = 0x3096 - 0x3041 + 1;

// The plain letter of each kana of the block in code order, as a place in
// あいうえお かきくけこ さしすせそ たちつてと なにぬねの はひふへほ まみむめも やゆよ らりるれろ わゐゑをん.
constexpr std::uint8_t kLetters[kKanaCount] = {
    1,  1,  2,  2,  3,  3,  4,  4,  5,  5,                       // ぁあぃいぅうぇえぉお
    6,  6,  7,  7,  8,  8,  9,  9,  10, 10,                      // かがきぎくぐけげこご
    11, 11, 12, 12, 13, 13, 14, 14, 15, 15,                      // さざしじすずせぜそぞ
    16, 16, 17, 17, 18, 18, 18, 19, 19, 20, 20,                  // ただちぢっつづてでとど
    21, 22, 23, 24, 25,                                          // なにぬねの
    26, 26, 26, 27, 27, 27, 28, 28, 28, 29, 29, 29, 30, 30, 30,  // はばぱ … ほぼぽ
    31, 32, 33, 34, 35,                                          // まみむめも
    36, 36, 37, 37, 38, 38,                                      // ゃやゅゆょよ
    39, 40, 41, 42, 43,                                          // らりるれろ
    44, 44, 45, 46, 47, 48,                                      // ゎわゐゑをん
    3,  6,  9,                                                   // ゔゕゖ
};
constexpr std::uint8_t kVariants[kKanaCount] = {
    1, 0, 1, 0, 1, 0, 1, 0, 1, 0,                 // ぁ…お
    0, 2, 0, 2, 0, 2, 0, 2, 0, 2,                 // か…ご
    0, 2, 0, 2, 0, 2, 0, 2, 0, 2,                 // さ…ぞ
    0, 2, 0, 2, 1, 0, 2, 0, 2, 0, 2,              // た…ど
    0, 0, 0, 0, 0,                                // な…の
    0, 2, 3, 0, 2, 3, 0, 2, 3, 0, 2, 3, 0, 2, 3,  // は…ぽ
    0, 0, 0, 0, 0,                                // ま…も
    1, 0, 1, 0, 1, 0,                             // ゃ…よ
    0, 0, 0, 0, 0,                                // ら…ろ
    1, 0, 0, 0, 0, 0,                             // ゎ…ん
    2, 1, 1,                                      // ゔゕゖ
};
// Variants as they are ordered: small, plain, voiced, half-voiced (ぁ before あ, as in code
// order).
constexpr std::uint8_t kVariantOrder[] = {1, 0, 2, 3};

// The vowel each letter ends in, as a letter place (あ 1 … お 5); ん keeps its own.
constexpr std::uint8_t VowelOf(std::uint8_t letter)
{
    if (letter <= 35) return static_cast<std::uint8_t>((letter - 1) % 5 + 1);
    constexpr std::uint8_t rest[] = {1, 3, 5, 1, 2, 3, 4, 5, 1, 2, 4, 5, 48};  // やゆよらりるれろわゐゑをん
    return rest[letter - 36];
}

// Half-width katakana 0xA6 to 0xDD as offsets into the kana block (ｦ, ｧ…ｫ, ｬｭｮ, ｯ, ｰ, ｱ…ﾝ);
// -1 for the long-vowel mark.
constexpr int kHalfWidth[0xDD - 0xA6 + 1] = {
    0x3092 - 0x3041,  // ｦ
    0,
    2,
    4,
    6,
    8,  // ｧｨｩｪｫ
    0x3083 - 0x3041,
    0x3085 - 0x3041,
    0x3087 - 0x3041,
    0x3063 - 0x3041,  // ｬｭｮｯ
    -1,               // ｰ
    1,
    3,
    5,
    7,
    9,  // ｱｲｳｴｵ
    10,
    12,
    14,
    16,
    18,
    20,
    22,
    24,
    26,
    28,
    30,
    32,
    35,
    37,
    39,  // ｶ…ﾄ
    41,
    42,
    43,
    44,
    45,  // ﾅ…ﾉ
    46,
    49,
    52,
    55,
    58,  // ﾊﾋﾌﾍﾎ
    61,
    62,
    63,
    64,
    65,  // ﾏ…ﾓ
    0x3084 - 0x3041,
    0x3086 - 0x3041,
    0x3088 - 0x3041,  // ﾔﾕﾖ
    0x3089 - 0x3041,
    0x308A - 0x3041,
    0x308B - 0x3041,
    0x308C - 0x3041,
    0x308D - 0x3041,  // ﾗ…ﾛ
    0x308F - 0x3041,
    0x3093 - 0x3041,  // ﾜﾝ
};

constexpr unsigned char kLongVowel = 0xFE;  // a long-vowel mark after no kana
constexpr unsigned char kOther = 0xF0;      // marks a character that is not kana
constexpr unsigned char kEnd = 0x01;        // ends the letters, before the variants
constexpr size_t kRecordBytesMost = 512;    // a reading is never longer than a record

// The kana block offset of a CP932 character, or -1; for a half-width kana, the voicing
// mark that follows it is taken in and length says how many bytes were used.
int KanaOffset(std::string_view text, size_t at, size_t& length)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    length = Cp932CharLength(text.data(), at, text.size());
    if (length == 2) {
        const unsigned char trail = byte(at + 1);
        if (lead == 0x82 && trail >= 0x9F && trail <= 0xF1) return trail - 0x9F;
        if (lead == 0x83 && trail >= 0x40 && trail <= 0x7E) return trail - 0x40;
        if (lead == 0x83 && trail >= 0x80 && trail <= 0x96) return trail - 0x80 + (0x30E0 - 0x30A1);
        if (lead == 0x81 && trail == 0x5B) return -2;  // ー
        return -1;
    }
    if (lead < 0xA6 || lead > 0xDD) return -1;
    int offset = kHalfWidth[lead - 0xA6];
    if (offset < 0) return -2;
    if (at + 1 < text.size()) {
        const unsigned char mark = byte(at + 1);
        const KanaPlace plain{kLetters[offset], kVariants[offset]};
        if (mark == 0xDE && plain.variant == 0 && offset + 1 < kKanaCount &&
            kLetters[offset + 1] == plain.letter && kVariants[offset + 1] == 2) {
            ++offset;
            ++length;
        } else if (mark == 0xDE && offset == 0x3046 - 0x3041) {  // ｳﾞ
            offset = 0x3094 - 0x3041;
            ++length;
        } else if (mark == 0xDF && plain.letter >= 26 && plain.letter <= 30) {
            offset += 2;
            ++length;
        }
    }
    return offset;
}

bool IsBlank(std::string_view text, size_t at, size_t length)
{
    return (length == 1 && text[at] == ' ') || (length == 2 && text.substr(at, 2) == "\x81\x40");
}

}  // namespace

void AppendKanaSortKey(std::string_view reading, std::string& out)
{
    // The letters go to out as they come, the variants wait here to follow them.
    char variants[kRecordBytesMost];
    size_t variantCount = 0;
    const size_t start = out.size();
    std::uint8_t previous = 0;
    for (size_t at = 0; at < reading.size();) {
        size_t length = 1;
        const int offset = KanaOffset(reading, at, length);
        std::uint8_t variant = 0;
        if (offset >= 0) {
            previous = kLetters[offset];
            out.push_back(static_cast<char>(0x10 + previous));
            variant = kVariantOrder[kVariants[offset]];
        } else if (offset == -2) {
            out.push_back(static_cast<char>(previous ? 0x10 + VowelOf(previous) : kLongVowel));
            variant = 1;
        } else if (!IsBlank(reading, at, length)) {
            previous = 0;
            out.push_back(static_cast<char>(kOther));
            out.append(reading.substr(at, length));
        }
        if ((offset >= 0 || offset == -2) && variantCount < sizeof variants)
            variants[variantCount++] = static_cast<char>(0x10 + variant);
        at += length;
    }
    if (out.size() == start) {
        out.push_back('\xFF');
        return;
    }
    out.push_back(static_cast<char>(kEnd));
    out.append(variants, variantCount);
}

std::string KanaSortKey(std::string_view reading)
{
    std::string key;
    AppendKanaSortKey(reading, key);
    return key;
}
