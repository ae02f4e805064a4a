#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "tests/support/fakes.h"

namespace {

std::string Repeat(const std::string& piece, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i) text += piece;
    return text;
}

std::string Lines(size_t count)
{
    return Repeat("line\n", count);
}

TEST(ShortenedMessage, LongLinesAndManyLinesEndInAnEllipsis)
{
    struct Case {
        std::string text, shown;
    };
    const std::string longest(kShownLineChars, 'a');
    const Case cases[] = {
        {"", ""},
        {"short\nlines\n", "short\nlines\n"},
        {longest, longest},
        {longest + "b", longest + "…"},
        // Characters, not bytes, are counted, and a character is never cut in two.
        {Repeat("名", kShownLineChars + 1), Repeat("名", kShownLineChars) + "…"},
        {longest + "b\nnext", longest + "…\nnext"},
        {Lines(kShownLines), Lines(kShownLines)},
        {Lines(kShownLines) + "more", Lines(kShownLines) + "…"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortenedMessage(c.text), c.shown) << c.text.substr(0, 80);
    EXPECT_EQ(ShortenedText("ねこねこ", 2), "ねこ…");
    EXPECT_EQ(ShortenedText("ねこ", 2), "ねこ");
}

TEST(ShortenedMessage, EveryMessageBoxShowsItShortened)
{
    ScriptedDialogs dialogs;
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    const std::string huge(50 << 20, 'x');
    dialogs.Tell("head\n" + huge, huge);
    EXPECT_TRUE(dialogs.Confirm(huge, "題"));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "head\n" + std::string(kShownLineChars, 'x') + "…");
    EXPECT_EQ(dialogs.messages[0].title, std::string(kShownLineChars, 'x') + "…");
    EXPECT_EQ(dialogs.messages[1].text, std::string(kShownLineChars, 'x') + "…");
}

}  // namespace
