#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "tests/windows/address_window_fixture.h"
#include "tests/windows/modal_script.h"
#include "windows/address_conversion_window.h"
#include "windows/address_list_selection_window.h"
#include "windows/address_list_window.h"

namespace {

// Scripted dialogs that also note what the address book shows when each message box opens.
class WatchingDialogs : public ScriptedDialogs {
public:
    std::function<void(const std::string&)> watch;

protected:
    DialogAnswer ShowMessageBox(const std::string& text, DialogButtons buttons, const std::string& title,
                                DialogIcon icon) override
    {
        if (watch) watch(text);
        return ScriptedDialogs::ShowMessageBox(text, buttons, title, icon);
    }
};

class AddressSearchTest : public AddressWindowTest {
protected:
    void OpenBook(const std::string& bytes)
    {
        WriteBytes("JYUSHO.DAT", bytes);
        window = std::make_unique<AddressBookWindow>(context);
    }
    std::vector<std::string> Asked() const
    {
        std::vector<std::string> texts;
        for (const auto& m : dialogs.messages) texts.push_back(m.text);
        return texts;
    }

    WatchingDialogs dialogs;
    Platform platform{world.clock,     world.random, world.voice,  dialogs,
                      world.clipboard, world.help,   world.printer};
    Context context{world.state, world.stage, platform};
};

TEST_F(AddressSearchTest, TheFoundRecordIsShownBeforeTheQuestion)
{
    OpenBook(FixtureBytes({"山田一郎", "鈴木", "山田二郎"}));
    std::vector<std::pair<std::string, std::string>> shownAtQuestion;
    dialogs.watch = [&](const std::string&) {
        shownAtQuestion.emplace_back(box("Text1").toStdString(), box("Text4").toStdString());
    };
    dialogs.inputs = {"山田"};
    dialogs.answers = {DialogAnswer::Yes, DialogAnswer::No};
    click("Command2");  // "検索"
    EXPECT_EQ(Asked(), (std::vector<std::string>{"次を検索をしますか？", "次を検索をしますか？"}));
    EXPECT_EQ(shownAtQuestion,
              (std::vector<std::pair<std::string, std::string>>{{"1", "山田一郎"}, {"3", "山田二郎"}}));
    EXPECT_EQ(box("Text4"), "山田二郎");
}

TEST_F(AddressSearchTest, APartialLastRecordIsAReadErrorForEveryScan)
{
    // Two whole records, then a third cut short: it exists, but cannot be read.
    OpenBook(FixtureBytes({"山田", "鈴木"}) + RecordBytes(NamedFields("佐藤")).substr(0, 100));
    std::vector<std::string> numberAtMessage;
    dialogs.watch = [&](const std::string&) { numberAtMessage.push_back(box("Text1").toStdString()); };
    dialogs.inputs = {"佐藤"};
    dialogs.answers = {DialogAnswer::Ok};
    click("Command2");
    EXPECT_EQ(Asked(), std::vector<std::string>{"検索エラー"});
    EXPECT_EQ(numberAtMessage, std::vector<std::string>{"3"}) << "the number of the record that failed";
    dialogs.watch = {};
    EXPECT_EQ(world.state.CurrentRecordNo, 3);

    AddressConversionWindow conversion(context, *window);
    dialogs.messages.clear();
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    FindWidget<QPushButton>(conversion, "Command3")->click();  // "全ﾃﾞｰﾀCSV出力", confirmed
    EXPECT_EQ(Asked(), (std::vector<std::string>{"CSVﾃﾞｰﾀ出力しますか？",
                                                 "住所ﾌｧｲﾙの3番が読めません。2件出力しました。"}));
    dialogs.messages.clear();
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    FindWidget<QPushButton>(conversion, "Command8")->click();  // "賀状ﾏｰｸ繰越", confirmed
    EXPECT_EQ(Asked(), (std::vector<std::string>{"年賀状発行マークを繰り越ししますか？",
                                                 "住所ﾌｧｲﾙが読めません。2番まで繰り越しました。"}));

    // The list and the labels of TOMOKA12 end at the record too, and say so.
    AddressListSelectionWindow selection(context, *window);
    dialogs.messages.clear();
    int listedLines = -1;
    ModalScript<AddressListWindow> closeList({[&](AddressListWindow& list) {
        listedLines = FindWidget<QListWidget>(list, "List1")->count();
        FindWidget<QPushButton>(list, "Command3")->click();
    }});
    dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(selection, "Command1")->click();  // "表示開始"
    EXPECT_EQ(Asked(), std::vector<std::string>{"住所ﾌｧｲﾙの3番が読めません。"});
    EXPECT_EQ(listedLines, 2) << "the page shows what was read";
    dialogs.messages.clear();
    dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    FindWidget<QPushButton>(selection, "Command3")->click();  // "ﾗﾍﾞﾙ印刷 ", confirmed
    EXPECT_EQ(Asked(),
              (std::vector<std::string>{"ﾋｯﾄしたﾃﾞｰﾀをすべて印刷しますか？", "住所ﾌｧｲﾙの3番が読めません。"}));
}

}  // namespace
