#include "windows/address_table_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "address/address_table.h"
#include "platform/qt_print/run_preview_dialog.h"
#include "tests/platform/pdf_reading.h"
#include "tests/windows/address_window_fixture.h"
#include "tests/windows/modal_script.h"

namespace {

AddressFields Person(const std::string& name, const std::string& reading, const std::string& mark1,
                     const std::string& mark2, const std::string& address = "東京都千代田区千代田1-1")
{
    AddressFields fields;
    fields[AddressField::Name] = name;
    fields[AddressField::Furigana] = reading;
    fields[AddressField::PostalCode] = "100-0001";
    fields[AddressField::Address] = address;
    fields[AddressField::CardMark1] = mark1;
    fields[AddressField::CardMark2] = mark2;
    return fields;
}

// Sent a card last season: 1, 3 (no address), 4 and 6 (in mourning, marked x); not: 2, 5.
std::string Household()
{
    return RecordBytes(Person("渡辺健", "わたなべ けん", "", "1")) +
           RecordBytes(Person("小林優", "こばやし ゆう", "", "")) +
           RecordBytes(Person("住所不明", "じゅうしょ", "", "1", "")) +
           RecordBytes(Person("青木花子", "あおき はなこ", "", "1", "大阪府大阪市北区梅田2-2")) +
           RecordBytes(Person("加藤守", "かとう まもる", "1", "")) +
           RecordBytes(Person("喪中家", "もちゅう", "x", "1"));
}

AddressTableWindow& OpenTable(AddressBookWindow& book)
{
    FindWidget<QPushButton>(book, "AddressTableButton")->click();
    auto* table = book.findChild<AddressTableWindow*>("AddressTable");
    EXPECT_TRUE(table);
    EXPECT_EQ(table->windowTitle(), QString::fromUtf8("住所一覧表"));
    return *table;
}

QTableView& View(AddressTableWindow& table)
{
    return *FindWidget<QTableView>(table, "AddressTableView");
}

QString Cell(AddressTableWindow& table, int row, TableColumn column)
{
    QAbstractItemModel& model = *View(table).model();
    return model.data(model.index(row, static_cast<int>(column))).toString();
}

QStringList Names(AddressTableWindow& table)
{
    QStringList names;
    for (int row = 0; row < View(table).model()->rowCount(); ++row)
        names << Cell(table, row, TableColumn::Name);
    return names;
}

// Everyone who got a card last season and has none yet this one.
void ChooseLastSeason(AddressTableWindow& table)
{
    FindWidget<QComboBox>(table, "MarkTest", 0)->setCurrentIndex(static_cast<int>(MarkTest::Kind::Empty));
    FindWidget<QComboBox>(table, "MarkTest", 1)->setCurrentIndex(static_cast<int>(MarkTest::Kind::Is));
    FindWidget<QLineEdit>(table, "MarkValue", 1)->setText("1");
    FindWidget<QPushButton>(table, "ApplyFilter")->click();
    View(table).selectAll();
}

// Card mark 1 of every record of JYUSHO.DAT.
std::string Marks1()
{
    std::ifstream in("JYUSHO.DAT", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string marks;
    for (size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) marks += bytes[at + 1];
    return marks;
}

using AddressTableWindowTest = AddressWindowTest;

}  // namespace

TEST_F(AddressTableWindowTest, RowsSortByAnyColumnAndADoubleClickShowsTheRecordWhoseEditsComeBack)
{
    Open(Household());
    AddressTableWindow& table = OpenTable(*window);
    EXPECT_EQ(Names(table), QString::fromUtf8("青木花子 加藤守 小林優 住所不明 喪中家 渡辺健").split(' '));
    View(table).sortByColumn(static_cast<int>(TableColumn::Number), Qt::DescendingOrder);
    EXPECT_EQ(Cell(table, 0, TableColumn::Number), "6");
    View(table).sortByColumn(static_cast<int>(TableColumn::Furigana), Qt::AscendingOrder);

    // The third row is 小林優, record 2.
    View(table).setCurrentIndex(View(table).model()->index(2, 0));
    emit View(table).doubleClicked(View(table).currentIndex());
    EXPECT_EQ(box("Text1"), "2");
    EXPECT_EQ(box("Text4"), QString::fromUtf8("小林優"));
    // A new reading saved in the address book moves the row to its new place.
    FindWidget<QLineEdit>(*window, "Text10")->setText(QString::fromUtf8("あいざわ"));
    click("Command3");
    EXPECT_EQ(Cell(table, 0, TableColumn::Name), QString::fromUtf8("小林優"));
    EXPECT_EQ(Cell(table, 0, TableColumn::Furigana), QString::fromUtf8("あいざわ"));
    EXPECT_EQ(View(table).model()->rowCount(), 6);
}

TEST_F(AddressTableWindowTest, ACardRunListsWhatItCannotPrintPreviewsAndMarksWhatItPrinted)
{
    Open(Household());
    AddressTableWindow& table = OpenTable(*window);
    ChooseLastSeason(table);
    EXPECT_EQ(Names(table), QString::fromUtf8("青木花子 住所不明 渡辺健").split(' '));
    EXPECT_EQ(FindWidget<QLabel>(table, "RowCounts")->text(), QString::fromUtf8("3件（選択 3件）"));
    // The record without an address is listed first; the user goes on with the others.
    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(table, "CardRunButton")->click();
    ASSERT_EQ(world.printer.previews.size(), 1u);
    EXPECT_EQ(world.printer.previews[0].jobs.size(), 2u);
    EXPECT_EQ(messageTexts().at(0),
              "印刷しない住所が1件あります。\n3番 住所不明（住所なし）\n残りの2件を印刷しますか？");
    EXPECT_EQ(world.printer.jobs.size(), 2u);
    EXPECT_EQ(Marks1(), "1  11x");
    // Marked, they leave the rows of those not yet sent a card.
    EXPECT_EQ(Names(table), QStringList{QString::fromUtf8("住所不明")});
}

TEST_F(AddressTableWindowTest, TheRunAlsoPrintsTheLabelsOfThePrintedRecords)
{
    world.state.print.LabelLayout = {70, 0, 0, 20, 1, 2, 3, 2, 0, 0};
    Open(Household());
    AddressTableWindow& table = OpenTable(*window);
    ChooseLastSeason(table);
    FindWidget<QCheckBox>(table, "LabelsToo")->setChecked(true);
    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(table, "CardRunButton")->click();
    // Two cards, then one row of two labels on a sheet of its own, in the preview as in print.
    ASSERT_EQ(world.printer.jobs.size(), 3u);
    EXPECT_EQ(world.printer.previews.at(0).jobs, world.printer.jobs);
    std::string sheet;
    for (const std::string& line : world.printer.jobs[2]) sheet += line;
    EXPECT_NE(sheet.find("青木花子 様"), std::string::npos);
    EXPECT_NE(sheet.find("渡辺健 様"), std::string::npos);
}

TEST_F(AddressTableWindowTest, ClosingThePreviewPrintsAndMarksNothing)
{
    Open(Household());
    AddressTableWindow& table = OpenTable(*window);
    ChooseLastSeason(table);
    FindWidget<QCheckBox>(table, "ExcludeHandMarks")->setChecked(false);
    world.printer.previewPrints = false;
    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(table, "CardRunButton")->click();
    EXPECT_EQ(world.printer.previews.size(), 1u);
    EXPECT_TRUE(world.printer.jobs.empty());
    EXPECT_EQ(Marks1(), "    1x");
}

namespace {

// The whole run through the real printer into one PDF file.
class CardRunPdfTest : public AddressPdfTest {
protected:
    void SetUp() override
    {
        AddressPdfTest::SetUp();
        FormatPaper& format = world.state.print.paper.formats[0];
        format.paper = {100, 148};
        format.layout = SheetLayout::Vertical;
        world.state.print.CurrentFormat = 0;
    }
    static std::vector<std::string> PdfFiles()
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            if (entry.path().extension() == ".pdf") files.push_back(entry.path().string());
        return files;
    }
    // The name column in the middle of each page, top to bottom.
    static std::vector<std::string> NamesOnPages(const std::string& pdf)
    {
        std::vector<std::vector<PdfWord>> pages;
        for (const PdfWord& word : PdfWords(pdf)) {
            if (static_cast<int>(pages.size()) < word.page) pages.resize(static_cast<size_t>(word.page));
            if (std::abs((word.xMin + word.xMax) / 2 - 50) < 6 && word.yMin > 22)
                pages[static_cast<size_t>(word.page - 1)].push_back(word);
        }
        std::vector<std::string> names;
        for (std::vector<PdfWord>& page : pages) {
            std::sort(page.begin(), page.end(),
                      [](const PdfWord& a, const PdfWord& b) { return a.yMin < b.yMin; });
            std::string name;
            for (const PdfWord& word : page) name += word.text;
            names.push_back(name);
        }
        return names;
    }
};

}  // namespace

TEST_F(CardRunPdfTest, EveryoneSentACardLastSeasonIsPrintedInOnePdfAndMarked)
{
    OpenPrinting(Household());
    AddressTableWindow& table = OpenTable(*window);
    ChooseLastSeason(table);
    int previewPages = 0;
    ModalScript<RunPreviewDialog> preview({[&](RunPreviewDialog& dialog) {
        previewPages = dialog.PageCount();
        FindWidget<QPushButton>(dialog, "PreviewPrint")->click();
    }});
    world.dialogs.answers = {DialogAnswer::Ok};
    FindWidget<QPushButton>(table, "CardRunButton")->click();
    EXPECT_TRUE(preview.Done());
    EXPECT_EQ(previewPages, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notices.empty(); }));
    QCoreApplication::processEvents();
    const std::vector<std::string> files = PdfFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(NamesOnPages(files[0]), (std::vector<std::string>{"青木花子様", "渡辺健様"}));
    EXPECT_EQ(Marks1(), "1  11x");
}
