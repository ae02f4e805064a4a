/*
 * Tests the window that converts and tidies the address data: CSV export and import, erasing,
 * carrying the card marks over, and extracting records from a log. It stands on an open address
 * book window and works on that window's file, so a test clicks in one window and reads the effect
 * in the other's boxes, in world.state and on disk. Each operation asks before it acts, and the
 * queued answers are used up in the order of the questions. The target file name comes from the
 * Text1 box, which the refusal and failure tests change before clicking.
 */
#include "windows/address_conversion_window.h"

#include <sys/stat.h>

#include <QDir>
#include <QListWidget>
#include <QRadioButton>

#include "tests/support/find_widget.h"
#include "tests/support/full_disk.h"
#include "tests/windows/address_window_fixture.h"

namespace {

class ConversionWindowTest : public AddressWindowTest {
protected:
    // The address book has to come first, since the conversion window is built on a reference to
    // it.
    void OpenBoth(const std::string& fileBytes)
    {
        Open(fileBytes);
        conversion = std::make_unique<AddressConversionWindow>(world.context, *window);
    }
    void clickConversion(const char* name) const { FindWidget<QPushButton>(*conversion, name)->click(); }
    AddressFile& file() { return window->Book().File(); }

    // A member of the derived class, so it is destroyed before the members of the base fixture.
    std::unique_ptr<AddressConversionWindow> conversion;
};

// A record with the first two card marks chosen and the third left as NamedFields gives it, for
// following the marks as they move.
AddressFields Marked(const std::string& name, const char* mark1, const char* mark2)
{
    AddressFields fields = NamedFields(name);
    fields[AddressField::CardMark1] = mark1;
    fields[AddressField::CardMark2] = mark2;
    return fields;
}

}  // namespace

TEST_F(ConversionWindowTest, ControlsAndCsvModeStoredOnlyByEnd)
{
    OpenBoth("");
    EXPECT_EQ(conversion->objectName(), "TOMOKA11");
    EXPECT_EQ(conversion->windowTitle(), "住所データ変換整理");
    EXPECT_EQ(FindWidget<QLineEdit>(*conversion, "Text1")->text(), "JYUSHO.CSV");
    const std::pair<const char*, const char*> buttons[] = {
        {"Command2", "CSV追加入力"},   {"Command3", "全ﾃﾞｰﾀCSV出力"}, {"Command4", "住所ﾃﾞｰﾀ全消去"},
        {"Command5", "CSVﾃﾞｰﾀ全消去"}, {"Command6", "通信ﾛｸﾞ切出"},   {"Command8", "賀状ﾏｰｸ繰越"},
        {"Command1", "終了"},
    };
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(FindWidget<QPushButton>(*conversion, name)->text(), QString::fromUtf8(caption)) << name;
    EXPECT_TRUE(FindWidget<QRadioButton>(*conversion, "Option1")->isChecked());
    FindWidget<QRadioButton>(*conversion, "Option2")->setChecked(true);
    // Leaving by reject drops the choice, so the stored mode is still 0. Only the end button
    // stores it, and a window built afterwards reads it back from the shared state.
    conversion->reject();
    EXPECT_EQ(world.state.CsvMode, 0);
    FindWidget<QRadioButton>(*conversion, "Option2")->setChecked(true);
    clickConversion("Command1");
    EXPECT_EQ(world.state.CsvMode, 1);
    AddressConversionWindow again(world.context, *window);
    EXPECT_TRUE(FindWidget<QRadioButton>(again, "Option2")->isChecked());
}

TEST_F(ConversionWindowTest, ExportEraseImportThroughTheWindow)
{
    // The deleted record must not be exported, and the last name has both a comma and quotes to
    // test the quoting on the way out and in. Three records therefore give two CSV lines.
    OpenBoth(FixtureBytes({"one", "-gone", "a,\"b\""}));
    world.dialogs.answers = {DialogAnswer::Ok};
    clickConversion("Command3");
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"CSVﾃﾞｰﾀ出力しますか？"});
    ASSERT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_EQ(world.dialogs.messages[0].title, "JYUSHO.CSV");
    EXPECT_EQ(ReadCp932Lines("JYUSHO.CSV").size(), 2u);
    EXPECT_EQ(box("Text1"), "3");
    EXPECT_EQ(box("Text4"), "a,\"b\"");

    world.dialogs.messages.clear();
    // Erasing asks twice, and Cancel at the second question must still keep everything; the count
    // of 3 includes the deleted record.
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Cancel};
    clickConversion("Command4");
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"住所ﾌｧｲﾙを全ﾃﾞｰﾀ消去しますか？",
                                                        "本当に住所ﾌｧｲﾙを全ﾃﾞｰﾀ消去していいのですね？"}));
    EXPECT_EQ(file().RecordCount(), 3);
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    clickConversion("Command4");
    EXPECT_EQ(file().RecordCount(), 0);
    // The file is emptied, not just marked as deleted, and the book can go on using it for the
    // import below.
    EXPECT_EQ(FileSize("JYUSHO.DAT"), 0);

    world.dialogs.messages.clear();
    world.dialogs.answers = {DialogAnswer::Ok};
    clickConversion("Command2");
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"CSV読み込みますか"});
    // Numbers are given afresh on import: the old record 3 becomes 2, because the deleted one
    // never reached the CSV. The book ends on the last record read.
    ASSERT_EQ(file().RecordCount(), 2);
    EXPECT_EQ(NameOf(file(), 1), "one");
    EXPECT_EQ(NameOf(file(), 2), "a,\"b\"");
    EXPECT_EQ(box("Text1"), "2");
    EXPECT_EQ(world.state.CurrentRecordNo, 2);
}

TEST_F(ConversionWindowTest, ExportToAFileThatCannotBeOpened)
{
    OpenBoth(FixtureBytes({"one"}));
    FindWidget<QLineEdit>(*conversion, "Text1")->setText("no/such/dir/X.CSV");
    // One answer for the question, one for the error message. Afterwards the box returns to the
    // default name, so the unusable path does not stay.
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    clickConversion("Command3");
    ASSERT_EQ(world.dialogs.messages.size(), 2u);
    EXPECT_EQ(world.dialogs.messages[1].text, "ファイル名を入れなおしてください");
    EXPECT_EQ(world.dialogs.messages[1].title, "ＣＳＶ出力");
    EXPECT_EQ(FindWidget<QLineEdit>(*conversion, "Text1")->text(), "JYUSHO.CSV");
}

TEST_F(ConversionWindowTest, ExportIntoAFullDiskSaysSoAndKeepsTheOldCsv)
{
    FullDisk disk(directory + "/disk");
    std::vector<std::string> names(500, "name");
    OpenBoth(FixtureBytes(names));
    const std::string csv = disk.Path() + "/OUT.CSV";
    // The old CSV must be written before the disk is filled, or there would be no room for it. The
    // address file lies outside that folder and is not affected.
    WriteBytes(csv, "old,line\r\n");
    FindWidget<QLineEdit>(*conversion, "Text1")->setText(QString::fromStdString(csv));
    disk.FillLeaving(0);
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    clickConversion("Command3");
    ASSERT_EQ(world.dialogs.messages.size(), 2u);
    // With no space left the message counts 0 of the 500 records as written, and the old CSV keeps
    // its bytes, so a failed export costs the user nothing.
    EXPECT_EQ(world.dialogs.messages[1].text, "CSVﾌｧｲﾙに書き込めません。0件出力しました。");
    EXPECT_EQ(ReadBytes(csv), "old,line\r\n");
    EXPECT_EQ(file().RecordCount(), 500);
}

TEST_F(ConversionWindowTest, TheAddressFileItselfIsNoTarget)
{
    const std::string bytes = FixtureBytes({"one"});
    OpenBoth(bytes);
    FindWidget<QLineEdit>(*conversion, "Text1")->setText("JYUSHO.DAT");
    const char* const refused = "住所ﾌｧｲﾙは対象ﾌｧｲﾙにできません。";
    // Import, export and extraction each ask their question first and then refuse, which makes two
    // messages per button. The address file must come through all three byte for byte.
    for (const char* button : {"Command2", "Command3", "Command6"}) {
        world.dialogs.messages.clear();
        world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
        clickConversion(button);
        ASSERT_EQ(messageTexts().size(), 2u) << button;
        EXPECT_EQ(messageTexts()[1], refused) << button;
    }
    EXPECT_EQ(ReadBytes("JYUSHO.DAT"), bytes);

    // Erasing it by name as a CSV file leaves a new, empty address file in use.
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    clickConversion("Command5");
    EXPECT_EQ(file().RecordCount(), 0);
    click("Command6");
    FindWidget<QLineEdit>(*window, "Text4")->setText("after");
    click("Command3");
    // One saved record takes 512 bytes. Finding them under this name shows that the book writes to
    // the new file and not to the erased one.
    EXPECT_EQ(ReadBytes("JYUSHO.DAT").size(), 512u);
}

TEST_F(ConversionWindowTest, EraseCsvAsksTwice)
{
    OpenBoth("");
    WriteBytes("JYUSHO.CSV", "x\r\n");
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Cancel};
    clickConversion("Command5");
    EXPECT_TRUE(FileExists("JYUSHO.CSV"));
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{"CSVﾃﾞｰﾀ消去しますか？", "本当にCSVﾃﾞｰﾀ消去していいのですね？"}));
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    clickConversion("Command5");
    EXPECT_FALSE(FileExists("JYUSHO.CSV"));
    // The file list must drop the erased name as well, or it could still be picked.
    EXPECT_TRUE(
        FindWidget<QListWidget>(*conversion, "File1")->findItems("JYUSHO.CSV", Qt::MatchExactly).isEmpty());
}

TEST_F(ConversionWindowTest, CarryOverThenSaveAsksFirst)
{
    // Record a has only the first mark, record b the first two, so the shift can be seen at both
    // places.
    OpenBoth(RecordBytes(Marked("a", "1", "")) + RecordBytes(Marked("b", "1", "1")));
    world.dialogs.answers = {DialogAnswer::Ok};
    clickConversion("Command8");
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"年賀状発行マークを繰り越ししますか？"});
    // Each mark moves one place on: for a, "1" and "" become "" and "1", with the third still
    // empty; for b, the second mark arrives in the third.
    const AddressFields a = DecodeRecord(*file().ReadRecord(1));
    EXPECT_EQ(a[AddressField::CardMark1], "");
    EXPECT_EQ(a[AddressField::CardMark2], "1");
    EXPECT_EQ(a[AddressField::CardMark3], "");
    EXPECT_EQ(DecodeRecord(*file().ReadRecord(2))[AddressField::CardMark3], "1");
    // The run ends one past the last of two records while the boxes still show b. Save therefore
    // has to ask, and Cancel must not append b again as record 3.
    EXPECT_EQ(world.state.CurrentRecordNo, 3);
    EXPECT_EQ(box("Text4"), "b");
    EXPECT_EQ(box("Text12"), "1");

    world.dialogs.messages.clear();
    world.dialogs.answers = {DialogAnswer::Cancel};
    click("Command3");
    EXPECT_EQ(world.dialogs.messages.size(), 1u);
    EXPECT_EQ(file().RecordCount(), 2);
}

TEST_F(ConversionWindowTest, ExtractionShowsWhereItEnded)
{
    OpenBoth(FixtureBytes({"old"}));
    // Two lines carry a name after $N and the one between gives nothing, so the file grows from 1
    // record to 3.
    WriteCp932Lines("LOG.TXT", {"$N山田$T03", "noise", "$N鈴木"});
    FindWidget<QLineEdit>(*conversion, "Text1")->setText("LOG.TXT");
    world.dialogs.answers = {DialogAnswer::Ok};
    clickConversion("Command6");
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"通信ログから住所ﾃﾞｰﾀを抽出しますか？"});
    EXPECT_EQ(file().RecordCount(), 3);
    EXPECT_EQ(NameOf(file(), 3), "鈴木");
    // The file name in the box gives way to the next free number, 4. The book stands there too,
    // with an empty name because no such record exists yet.
    EXPECT_EQ(FindWidget<QLineEdit>(*conversion, "Text1")->text(), "4");
    EXPECT_EQ(world.state.CurrentRecordNo, 4);
    EXPECT_EQ(box("Text4"), "");
}

TEST_F(ConversionWindowTest, FilePickedOutsideTheWorkingDirectoryKeepsItsDirectory)
{
    ASSERT_EQ(::mkdir("sub", 0755), 0);
    WriteBytes("sub/IN.CSV", "a,b,c\r\n");
    // Created before the window opens, so that its file list already holds the name.
    WriteBytes("HERE.CSV", "");
    OpenBoth("");
    const auto pick = [&](const QString& name) {
        const QList<QListWidgetItem*> items =
            FindWidget<QListWidget>(*conversion, "File1")->findItems(name, Qt::MatchExactly);
        // A failed assertion here leaves only this lambda, not the test; it keeps items[0] from
        // being read when the list is empty.
        ASSERT_EQ(items.size(), 1);
        emit FindWidget<QListWidget>(*conversion, "File1")->itemClicked(items[0]);
    };
    pick("HERE.CSV");
    EXPECT_EQ(FindWidget<QLineEdit>(*conversion, "Text1")->text(), "HERE.CSV");
    // A file in the working directory is shown by its bare name, one from elsewhere by its full
    // path, so that import can still find it.
    conversion->ShowDirectory("sub");
    pick("IN.CSV");
    EXPECT_EQ(FindWidget<QLineEdit>(*conversion, "Text1")->text(),
              QDir(QString::fromStdString(directory)).filePath("sub/IN.CSV"));
    world.dialogs.answers = {DialogAnswer::Ok};
    clickConversion("Command2");
    // The third CSV column is the name, so "a,b,c" gives "c".
    EXPECT_EQ(NameOf(file(), 1), "c");
}
