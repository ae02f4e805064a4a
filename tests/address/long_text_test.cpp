// Values of any length from a file reach the questions about them cut short.
#include <gtest/gtest.h>

#include "address/vcard_exchange.h"
#include "tests/address/address_fixture.h"
#include "tests/support/test_world.h"

namespace {

class LongTextTest : public WorldTest {
protected:
    // Declared ahead of book, which is built from it: members are constructed in this order and
    // destroyed in reverse.
    AddressFile file;
    AddressBook book{world.context, file};
};

TEST_F(LongTextTest, AHugeNameLineOfAVcardIsShownShortInTheQuestionAboutLosses)
{
    const std::string huge(50 << 20, 'N');
    // Without the END line the card is closed only by the end of the file, and it must lead to the
    // same question.
    for (const std::string& end : {std::string("END:VCARD\r\n"), std::string()}) {
        SCOPED_TRACE(end.empty() ? "without END" : "with END");
        WriteBytes("BIG.VCF",
                   "BEGIN:VCARD\r\nFN:" + huge + "\r\nTEL:1\r\nTEL:2\r\nTEL:" + huge + "\r\n" + end);
        world.dialogs.messages.clear();
        // The second answer declines the question about losses, which is why no record may have
        // been added at the end.
        world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Cancel};
        ImportVcardFile(book, "BIG.VCF");
        ASSERT_EQ(world.dialogs.messages.size(), 2u);
        const std::string& question = world.dialogs.messages[1].text;
        EXPECT_EQ(question.rfind("次の内容は住所録に入りきりません。読み込みますか？\n1件目 " +
                                     std::string(kShownValueChars, 'N') + "…:",
                                 0),
                  0u)
            << question.substr(0, 400);
        // The label with its blank is 9 characters long and counts towards the limit, so that many
        // fewer of the value are shown.
        EXPECT_NE(question.find("3番目からの電話 " + std::string(kShownValueChars - 9, 'N') + "…"),
                  std::string::npos)
            << question.substr(0, 400);
        EXPECT_LT(question.size(), 1000u);
        EXPECT_EQ(file.RecordCount(), 0);
    }
}

}  // namespace
