#include <QInputMethodEvent>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "tests/support/find_widget.h"
#include "tests/windows/address_window_fixture.h"
#include "tests/windows/modal_script.h"
#include "windows/address_conversion_window.h"
#include "windows/postal_check_window.h"
#include "windows/postal_code_assist.h"
#include "windows/postal_town_choice.h"

namespace {

class PostalWindowTest : public AddressWindowTest {
protected:
    // An address book over the given records, with the table made from a few real rows.
    void OpenWithTable(const std::string& fileBytes, const std::string& table = TOMOKA_POSTAL_SMALL_TABLE)
    {
        Open(fileBytes);
        window->Postal().Dictionary().SetPath(table);
        window->Postal().ShowDictionaryState();
    }
    QLineEdit* edit(const char* name) const { return FindWidget<QLineEdit>(*window, name); }
    // Typed as keys, or committed by the input method when it is not ASCII.
    void typeCode(const QString& text) const
    {
        QLineEdit* postal = edit("Text7");
        postal->clear();
        postal->setFocus();
        if (text.toLatin1() == text.toUtf8()) {
            QTest::keyClicks(postal, text);
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(postal, &commit);
    }
};

}  // namespace

TEST_F(PostalWindowTest, ASevenDigitCodeFillsAnEmptyAddressBox)
{
    OpenWithTable("");
    click("Command6");
    for (const QString& typed :
         {QString("1000001"), QString("100-0001"), QString::fromUtf8("１０００００１")}) {
        edit("Text8")->clear();
        typeCode(typed);
        EXPECT_EQ(box("Text8"), QString::fromUtf8("東京都千代田区千代田")) << typed.toStdString();
        EXPECT_EQ(box("Text7"), "100-0001");
    }
    // Fewer digits, or a code the dictionary does not know, leave the address alone.
    edit("Text8")->clear();
    typeCode("100000");
    typeCode("1000002");
    EXPECT_EQ(box("Text8"), "");
    EXPECT_TRUE(messageTexts().empty());
}

TEST_F(PostalWindowTest, TheWholeTableFillsTheAddressToo)
{
    if (std::string(TOMOKA_POSTAL_FULL_TABLE).empty()) GTEST_SKIP() << "the build has no postal-code table";
    OpenWithTable("", TOMOKA_POSTAL_FULL_TABLE);
    click("Command6");
    typeCode("1000001");
    EXPECT_EQ(box("Text8"), QString::fromUtf8("東京都千代田区千代田"));
}

TEST_F(PostalWindowTest, AnAddressThereIsReplacedOnlyWhenTheUserSaysSo)
{
    OpenWithTable(RecordBytes(PostalFields("山田", "", "東京都大島町元町1")));
    click("Command1");
    world.dialogs.answers = {DialogAnswer::Cancel, DialogAnswer::Ok};
    typeCode("1000004");
    EXPECT_EQ(box("Text8"), QString::fromUtf8("東京都大島町元町1"));
    typeCode("1000004");
    EXPECT_EQ(box("Text8"), QString::fromUtf8("東京都千代田区大手町"));
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>(2, "住所を「東京都千代田区大手町」に置き換えますか？")));
    // An address already in the code's town is kept as it stands, without a question.
    edit("Text8")->setText(QString::fromUtf8("東京都千代田区大手町1-2"));
    typeCode("1000004");
    EXPECT_EQ(box("Text8"), QString::fromUtf8("東京都千代田区大手町1-2"));
    EXPECT_EQ(messageTexts().size(), 2u);
}

TEST_F(PostalWindowTest, ACodeOfSeveralTownsListsThemToChooseFrom)
{
    OpenWithTable("");
    click("Command6");
    QStringList listed;
    ModalScript<PostalTownChoice> script({
        [](PostalTownChoice& choice) { FindWidget<QPushButton>(choice, "Command1")->click(); },
        [&](PostalTownChoice& choice) {
            auto* list = FindWidget<QListWidget>(choice, "List1");
            for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
            list->setCurrentRow(0);
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        },
    });
    typeCode("0110951");
    EXPECT_EQ(box("Text8"), "");
    typeCode("0110951");
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(listed, (QStringList{QString::fromUtf8("011-0951  秋田県秋田市土崎港古川町"),
                                   QString::fromUtf8("011-0951  秋田県秋田市土崎港相染町")}));
    EXPECT_EQ(box("Text8"), QString::fromUtf8("秋田県秋田市土崎港相染町"));
}

TEST_F(PostalWindowTest, TheAddressFindsItsCode)
{
    OpenWithTable(RecordBytes(PostalFields("山田", "", "東京都 千代田区丸の内２丁目７番２号")) +
                  RecordBytes(PostalFields("佐藤", "100-01", "東京都大島町元町")) +
                  RecordBytes(PostalFields("鈴木", "", "どこか")));
    click("Command1");
    click("PostalFromAddress");
    EXPECT_EQ(box("Text7"), "100-0005");
    click("Command1");
    world.dialogs.answers = {DialogAnswer::Ok};
    click("PostalFromAddress");
    EXPECT_EQ(box("Text7"), "100-0101");
    click("Command1");
    world.dialogs.answers = {DialogAnswer::Ok};
    click("PostalFromAddress");
    EXPECT_EQ(box("Text7"), "");
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"郵便番号を 100-0101 に置き換えますか？",
                                                        "住所に合う郵便番号が見つかりません"}));
}

TEST_F(PostalWindowTest, WithoutTheTableTheButtonsSaySoAndTypingChangesNothing)
{
    OpenWithTable("", "missing_postal_codes.bin");
    auto* button = FindWidget<QPushButton>(*window, "PostalFromAddress");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->text(), QString::fromUtf8("〒辞書なし"));
    click("Command6");
    typeCode("1000001");
    EXPECT_EQ(box("Text8"), "");
    EXPECT_EQ(box("Text7"), "1000001");
    AddressConversionWindow conversion(world.context, *window);
    auto* check = FindWidget<QPushButton>(conversion, "PostalCheck");
    EXPECT_FALSE(check->isEnabled());
    EXPECT_EQ(check->text(), QString::fromUtf8("郵便番号点検(〒辞書なし)"));
}

TEST_F(PostalWindowTest, TheWholeBookCheckRewritesOnlyTheTickedRecords)
{
    const std::string bytes = RecordBytes(PostalFields("一", "100-01", "東京都大島町元町1-2")) +
                              RecordBytes(PostalFields("二", "100-0001", "東京都千代田区千代田1")) +
                              RecordBytes(PostalFields("三", "", "東京都千代田区大手町1丁目")) +
                              RecordBytes(PostalFields("四", "100-01", "東京都大島町泉津"));
    OpenWithTable(bytes);
    click("Command1");  // record 1 is shown
    AddressConversionWindow conversion(world.context, *window);
    QStringList before, after;
    QString summary;
    QString noneSummary;
    ModalScript<PostalCheckWindow> script({[&](PostalCheckWindow& check) {
                                               // None accepted: nothing is written.
                                               FindWidget<QPushButton>(check, "Command3")->click();
                                               FindWidget<QPushButton>(check, "Command1")->click();
                                               noneSummary = FindWidget<QLabel>(check, "Label1")->text();
                                               FindWidget<QPushButton>(check, "Command4")->click();
                                           },
                                           [&](PostalCheckWindow& check) {
                                               auto* list = FindWidget<QListWidget>(check, "List1");
                                               FindWidget<QPushButton>(check, "Command2")->click();
                                               for (int i = 0; i < list->count(); ++i)
                                                   before << list->item(i)->text();
                                               list->item(1)->setCheckState(Qt::Unchecked);
                                               FindWidget<QPushButton>(check, "Command1")->click();
                                               for (int i = 0; i < list->count(); ++i)
                                                   after << list->item(i)->text();
                                               summary = FindWidget<QLabel>(check, "Label1")->text();
                                               FindWidget<QPushButton>(check, "Command4")->click();
                                           }});
    FindWidget<QPushButton>(conversion, "PostalCheck")->click();
    EXPECT_EQ(noneSummary, QString::fromUtf8("0件を書き換えました"));
    EXPECT_EQ(ReadBytes("JYUSHO.DAT"), bytes);
    FindWidget<QPushButton>(conversion, "PostalCheck")->click();
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(before, (QStringList{QString::fromUtf8("1  100-01 → 100-0101  東京都大島町元町1-2"),
                                   QString::fromUtf8("3  (なし) → 100-0004  東京都千代田区大手町1丁目"),
                                   QString::fromUtf8("4  100-01 → 100-0103  東京都大島町泉津")}));
    EXPECT_EQ(after[0], QString::fromUtf8("変更済  ") + before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2], QString::fromUtf8("変更済  ") + before[2]);
    EXPECT_EQ(summary, QString::fromUtf8("2件を書き換えました"));
    std::string expected = bytes;
    expected.replace(462, 2, "01");
    expected.replace(3 * 512 + 462, 2, "03");
    EXPECT_EQ(ReadBytes("JYUSHO.DAT"), expected);
    // The shown record's box shows its new code.
    EXPECT_EQ(box("Text7"), "100-0101");
}
