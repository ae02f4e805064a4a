#include "printing/name_rules.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    const char* text;
    int width;
    int expected;
};

TEST(FitLengthTest, EndsBeforeFirstBlankFromCharacterTenOrCutsByWidth)
{
    const FitCase cases[] = {
        {"東京都千代田区 丸の内1-1-1 ビル", 35, 16},  // the blank at character 8 is too early
        {"東京都千代田区 丸の内1-1-1 ビル", 0, 0},
        {"東京都千代田区 丸の内1-1-1 ビル", -5, 0},
        {"東京 都千代田区丸の内一丁目", 10, 5},    // only blank among the first nine: cut by width
        {"東京都千代田区丸の内　一丁目", 35, 10},  // a double-byte blank ends the line too
        {"abcdefghij k　l", 35, 10},               // the earlier of the two blanks wins
        {"abcdefghijklmnop q", 10, 10},            // text before the blank too wide: cut by width
        {"abc", 35, 35},                           // short text: more than its length
        {"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ", 20, 10},
        {"あいうえおかきくけこさしすせそたちつて", 35, 17},  // the 18th character would pass 35 columns
        {"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿ", 10, 10},                         // half-width katakana take one column
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(FitLength(c.text, c.width), c.expected) << c.text << " / " << c.width;
}

struct NameCase {
    const char* name;
    int option;
    const char* expected;
};

TEST(AlternativeNameTest, ChoosesThePartBeforeOrInsideParentheses)
{
    const NameCase cases[] = {
        {"山田太郎(ペン)", 0, "山田太郎"},
        {"山田太郎(ペン)", 1, "ペン"},
        {"鈴木一郎(イチロー)", 1, "イチロー"},
        {"山田太郎", 1, "山田太郎"},
        {"山田太郎", 0, "山田太郎"},
        {"(ペン)", 0, ""},
        {"山田 (ペン", 1, "ペン"},    // no closing parenthesis: everything after "("
        {"山田 (ペン )", 0, "山田"},  // trailing blanks removed
        {"山田 (ペン )", 1, "ペン"},
        {"山田（ペン）", 1, "山田（ペン）"},  // full-width parentheses are not used
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(AlternativeName(c.name, c.option), c.expected) << c.name << " / " << c.option;
}

TEST(HonorificTest, SuffixByExactId)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0", ""}, {"9", " 御中"}, {"S", " 先生"}, {"s", " 様"}, {"A", " 様"}, {"", " 様"}, {"00", " 様"},
    };
    for (const auto& [id, suffix] : cases) EXPECT_EQ(Honorific(id), suffix) << '"' << id << '"';
}

}  // namespace
