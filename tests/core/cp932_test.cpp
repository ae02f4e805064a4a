#include "core/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <random>
#include <vector>

#include "core/text.h"
#include "core/utf8.h"

TEST(Cp932, DecodesTheAwkwardBytes)
{
    struct Case {
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"\x5C", "\\"},  // a backslash, not a yen sign
        {"\x7E", "~"},
        {"\xB1\xDD", "ｱﾝ"},  // half-width katakana are single bytes
        {"\xD2", "ﾒ"},
        {"\x81\x60", "～"},  // U+FF5E, not the wave dash
        {"\x87\x40", "①"},   // NEC special
        {"\xED\x40", "纊"},  // NEC-selected IBM extension
        {"\xFA\x40", "ⅰ"},   // IBM extension
        {"\x81\x46", "："},
        {"\x93\xFA\x96\x7B", "日本"},
        {"A\x88", "A\xEF\xBF\xBD"},      // a lead byte at the end of the buffer
        {"\x88\x0A", "\xEF\xBF\xBD\n"},  // a lead byte before a byte that cannot trail
        {"\xFF\xA0", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeCp932(c.bytes), c.utf8) << c.utf8;
}

TEST(Cp932, EncodesBackAndMarksWhatItCannotHold)
{
    for (const char* text : {"\\~ｱﾝﾒ～①纊ⅰ：日本", "* Fd Ｘデイ", "山田太郎 様"}) {
        EXPECT_TRUE(CanEncodeCp932(text)) << text;
        EXPECT_EQ(DecodeCp932(EncodeCp932(text)), text);
    }
    EXPECT_EQ(EncodeCp932("ｱ"), "\xB1");
    EXPECT_EQ(EncodeCp932("～"), "\x81\x60");
    EXPECT_FALSE(CanEncodeCp932("絵文字😀"));
    EXPECT_EQ(DecodeCp932(EncodeCp932("a😀b")), "a?b");
}

TEST(Cp932, WidthsCountBytes)
{
    EXPECT_EQ(ByteWidth("abc"), 3);
    EXPECT_EQ(ByteWidth("ｱｲｳ"), 3);
    EXPECT_EQ(ByteWidth("山田"), 4);
    EXPECT_EQ(ByteWidth("～①"), 4);
    EXPECT_EQ(static_cast<int>(EncodeCp932("山田ｱa").size()), ByteWidth("山田ｱa"));
}

TEST(Cp932, ComparesBytesInTheOrderOfTheirDecodedTexts)
{
    const auto sign = [](int n) { return (n > 0) - (n < 0); };
    const auto check = [&](const std::string& a, const std::string& b) {
        const int expected = sign(DecodeCp932(a).compare(DecodeCp932(b)));
        ASSERT_EQ(sign(CompareCp932AsText(a, b)), expected) << DecodeCp932(a) << " / " << DecodeCp932(b);
        ASSERT_EQ(sign(CompareCp932AsText(b, a)), -expected);
    };
    // Byte order and text order differ: "ｱ" (0xB1) is U+FF71, above the kanji; "第" ends in a
    // byte that could begin a character; a lead byte without a trail decodes to U+FFFD; the
    // two codes of "∵" (0x81E6, 0x879A) decode alike.
    const std::vector<std::string> awkward = {"",
                                              "a",
                                              "ab",
                                              "\xB1",
                                              "\x88\x9F",
                                              "\x91\xE6"
                                              "1",
                                              "\x91\xE6"
                                              "2",
                                              "\x91\xE6\x91\xE6",
                                              "\x81",
                                              "\x81 ",
                                              "\x81\xE6",
                                              "\x87\x9A",
                                              "\x81\xE6"
                                              "a",
                                              "\x87\x9A"
                                              "b",
                                              "\xFF",
                                              "\x80",
                                              std::string("\0z", 2)};
    for (const std::string& a : awkward)
        for (const std::string& b : awkward) check(a, b);
    // Random texts from a few bytes that make every kind of boundary.
    std::mt19937 random(7);
    const std::string bytes = "a1 \x81\x82\x91\xE6\xB1\x9A\x87\xFF\x40";
    for (int round = 0; round < 20000; ++round) {
        std::string a, b;
        const size_t shared = random() % 6;
        for (size_t i = 0; i < shared; ++i) a += bytes[random() % bytes.size()];
        b = a;
        for (size_t i = random() % 4; i > 0; --i) a += bytes[random() % bytes.size()];
        for (size_t i = random() % 4; i > 0; --i) b += bytes[random() % bytes.size()];
        check(a, b);
    }
}

TEST(Cp932, WritesMacAndPhoneCharactersAsTheCodesWindowsWouldUse)
{
    // What macOS and phones write where Windows writes the character beside it; glibc's
    // converter writes each as the code given here, and reading keeps the Windows character.
    struct Case {
        const char* utf8;
        const char* bytes;
        const char* readBack;
    };
    const Case cases[] = {
        {"〜", "\x81\x60", "～"}, {"−", "\x81\x7C", "－"}, {"‖", "\x81\x61", "∥"}, {"¢", "\x81\x91", "￠"},
        {"£", "\x81\x92", "￡"},  {"¬", "\x81\xCA", "￢"}, {"—", "\x81\x5C", "―"}, {"¥", "\x5C", "\\"},
    };
    const iconv_t toCp932 = iconv_open("CP932", "UTF-8");
    ASSERT_NE(toCp932, reinterpret_cast<iconv_t>(-1));
    for (const Case& c : cases) {
        EXPECT_TRUE(CanEncodeCp932(c.utf8)) << c.utf8;
        EXPECT_EQ(EncodeCp932(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(DecodeCp932(c.bytes), c.readBack) << c.utf8;
        size_t at = 0;
        EXPECT_EQ(Cp932Width(NextCodePoint(c.utf8, at)), static_cast<int>(std::string(c.bytes).size()))
            << c.utf8;
        std::string in = c.utf8;
        char out[8];
        char* inPtr = in.data();
        char* outPtr = out;
        size_t inLeft = in.size(), outLeft = sizeof out;
        iconv(toCp932, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(iconv(toCp932, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1)) << c.utf8;
        EXPECT_EQ(std::string(out, outPtr), c.bytes) << c.utf8;
    }
    iconv_close(toCp932);
    EXPECT_EQ(DecodeCp932(EncodeCp932("9:00〜18:00")), "9:00～18:00");
}

TEST(Cp932, MeasuringSaysWhatWidthAndEncodabilitySay)
{
    // Every single byte, characters of every width and none, and bytes that are not UTF-8.
    const std::string pieces[] = {
        "a", "?",    "\\",       "~",    "ｱ",        "ﾟ", "山",          "〜", "¥", "😀", "\xEF\xBF\xBD",
        "é", "\xFF", "\xE5\xB1", "\x80", "\xF0\x9F", "",  "\xED\xA0\x80"};
    std::mt19937 random(7);
    std::vector<std::string> texts;
    for (int b = 0; b < 256; ++b) texts.emplace_back(1, static_cast<char>(b));
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        for (size_t k = random() % 8; k > 0; --k) text += pieces[random() % std::size(pieces)];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const Cp932Measure measure = MeasureCp932(text);
        EXPECT_EQ(measure.width, ByteWidth(text)) << text;
        EXPECT_EQ(measure.encodable, CanEncodeCp932(text)) << text;
    }
}

namespace {

// Random bytes around UTF-8 and CP932 sequences: whole, cut off, overlong, surrogates,
// beyond U+10FFFF, stray continuation and lead bytes, ASCII runs of every length.
std::string RandomTextBytes(std::mt19937& random)
{
    static const std::vector<std::string> pieces = {"a",
                                                    "abcdefghij",
                                                    "\"",
                                                    ",",
                                                    "山",
                                                    "ｱ",
                                                    "～",
                                                    "①",
                                                    "é",
                                                    "😀",
                                                    "\xE5",
                                                    "\xE5\xB1",
                                                    "\xC3",
                                                    "\xC0\x80",
                                                    "\xC1\xBF",
                                                    "\xE0\x80\x80",
                                                    "\xED\xA0\x80",
                                                    "\xF4\x90\x80\x80",
                                                    "\xF0\x80\x81\x81",
                                                    "\xF8\x88\x80\x80\x80",
                                                    "\x80",
                                                    "\xBF",
                                                    "\xFF",
                                                    "\x81\x40",
                                                    "\x93\xFA",
                                                    "\x88",
                                                    "\xA0",
                                                    "\xFD",
                                                    std::string("\0", 1),
                                                    "\xEF\xBB\xBF"};
    std::string text;
    for (size_t n = random() % 12; n > 0; --n) text += pieces[random() % pieces.size()];
    return text;
}

// The conversion character by character, as NextCodePoint reads the text: each code point
// on its own through the encoder.
std::string PlainCp932(std::string_view utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        std::string character;
        AppendUtf8(character, cp);
        out += cp < 0x80                                   ? character
               : cp <= 0xFFFF && CanEncodeCp932(character) ? EncodeCp932(character)
                                                           : "?";
    }
    return out;
}

}  // namespace

// The table-driven conversion and checks give what reading one character at a time gives.
TEST(Cp932, FastConversionAndChecksAgreeWithThePlainReading)
{
    std::mt19937 random(27);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = RandomTextBytes(random);
        SCOPED_TRACE(testing::PrintToString(text));
        bool wellFormed = true;
        for (size_t i = 0; i < text.size() && wellFormed;) {
            const size_t length = Utf8SequenceLength(text, i);
            wellFormed = length > 0;
            i += length;
        }
        const Utf8ForCp932 check = CheckUtf8ForCp932(text);
        ASSERT_EQ(check.wellFormed, wellFormed);
        if (wellFormed) {
            ASSERT_EQ(check.encodable, CanEncodeCp932(text));
            ASSERT_EQ(EncodeCp932(text), PlainCp932(text));
        }
        std::string appended = "x";
        AppendCp932(text, appended);
        ASSERT_EQ(appended, "x" + PlainCp932(text));
        ASSERT_EQ(IsValidCp932(text), DecodeCp932(text).find("\xEF\xBF\xBD") == std::string::npos);
    }
}
