#include "core/unstorable_text.h"

#include <gtest/gtest.h>

#include "tests/support/fakes.h"

namespace {

const std::string kQuestion = "Shift-JISで保存できない文字があります（「?」で保存されます）。\n";

TEST(UnstorableText, StorableTextsAskNothing)
{
    ScriptedDialogs dialogs;
    EXPECT_TRUE(ConfirmUnstorableText(dialogs, {"ねこ", "ｱｲｳ", "①", ""}, "題"));
    EXPECT_TRUE(ConfirmUnstorableText(dialogs, std::vector<std::string>{}, "題"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(UnstorableText, AsksOnceWithTheLineThatHoldsTheCharacter)
{
    struct Case {
        std::vector<std::string> texts;
        DialogAnswer answer;
        std::string shownLine;
    };
    const Case cases[] = {
        {{"12/25 ねこ", "1/1 犬😀", "2/2 鳥😀"}, DialogAnswer::Ok, "1/1 犬😀"},
        {{"一行目\n二行目😀\r\n三行目😀"}, DialogAnswer::Cancel, "二行目😀"},
        {{std::string(50, 'a') + "😀"}, DialogAnswer::Ok, std::string(40, 'a') + "…"},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.answers = {c.answer};
        EXPECT_EQ(ConfirmUnstorableText(dialogs, c.texts, "保存"), c.answer == DialogAnswer::Ok);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages.front().text, kQuestion + c.shownLine + "\n保存しますか？");
        EXPECT_EQ(dialogs.messages.front().title, "保存");
        EXPECT_EQ(dialogs.messages.front().buttons, DialogButtons::OkCancel);
    }
}

}  // namespace
