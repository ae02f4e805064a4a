// The paper part of the settings window and the print previews of the address book.

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "core/line_file.h"
#include "core/print_settings_files.h"
#include "tests/windows/address_window_fixture.h"
#include "windows/print_settings_window.h"

namespace {

class PaperSettingsWindowTest : public AddressWindowTest {
protected:
    template <typename Widget = QLineEdit>
    static Widget* Find(QWidget& window, const char* name)
    {
        auto* widget = window.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static void Choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
};

TEST_F(PaperSettingsWindowTest, APostcardFormatIsSavedInItsOwnFileAndTheOtherThreeStayAsTheyWere)
{
    // Files as the settings window has always written them.
    WriteCp932Lines(kSenderFileName,
                    {"〒：105-0011", "住所１：東京都港区1-2", "住所２：3F", "差出人：鈴木", "印刷後："});
    WriteCp932Lines(kFormatsFileName, {"ﾊｶﾞｷ 148 X 100", " 4", " 3", " 2", "封筒", " 6", " 5", " 3"});
    WriteCp932Lines(kLabelLayoutFileName, {" 84", " 2", " 2", " 26", " 3", " 8", " 3", " 1", " 0", " 1"});
    const std::string sender = ReadBytes(kSenderFileName), formats = ReadBytes(kFormatsFileName),
                      layout = ReadBytes(kLabelLayoutFileName);
    PrintSettings& print = world.state.print;
    ReadFormatsText(print, DecodeCp932(formats));
    ReadLabelLayoutText(print, DecodeCp932(layout));
    ReadSenderLines(print, *ReadLines(kSenderFileName));
    print.CurrentFormat = 1;

    PrintSettingsWindow window(world.context);
    Choose(Find<QComboBox>(window, "Combo1"), 1);  // はがき
    EXPECT_EQ(Find(window, "Text20")->text(), "100");
    EXPECT_EQ(Find(window, "Text21")->text(), "148");
    Find<QComboBox>(window, "Combo2")->setCurrentIndex(1);
    Find<QComboBox>(window, "SenderPostalCodeCombo")->setCurrentIndex(3);
    Find<QComboBox>(window, "SenderSideCombo")->setCurrentIndex(2);
    Find<QComboBox>(window, "VerticalNumbersCombo")->setCurrentIndex(2);
    Find(window, "Text22")->setText("1.5");
    Find(window, "Text23")->setText("-0.5");
    Find(window, "Text24")->setText("216");
    emit Find(window, "Text24")->textEdited("216");
    EXPECT_EQ(Find<QComboBox>(window, "Combo4")->currentText().toStdString(), "その他（幅×高さ mm）");
    Find<QPushButton>(window, "Command1")->click();

    EXPECT_EQ(ReadBytes(kSenderFileName), sender);
    EXPECT_EQ(ReadBytes(kFormatsFileName), formats);
    EXPECT_EQ(ReadBytes(kLabelLayoutFileName), layout);
    const std::vector<std::string> paper = ReadCp932Lines(kPaperFileName);
    ASSERT_EQ(paper.size(), 23u);
    EXPECT_EQ(paper[0], "単票0：210,297,横,0,0,IPAMincho");
    EXPECT_EQ(paper[1].substr(0, paper[1].rfind(',')), "単票1：100,148,縦,1.5,-0.5");
    EXPECT_EQ(paper[11], "ラベル用紙：216,297");
    EXPECT_EQ(paper[12], "宛名面0：自動,自動,漢数字") << "after the lines an older file has";
    EXPECT_EQ(paper[13], "宛名面1：なし,裏,縦中横");
    EXPECT_EQ(print.paper.formats[1].layout, SheetLayout::Vertical);
    EXPECT_EQ(print.paper.labelSheet.paper, (PaperSize{216, 297}));

    // Read back as start-up reads it.
    PaperSettings back;
    ReadPaperLines(back, paper);
    EXPECT_EQ(back.formats, print.paper.formats);
}

TEST_F(PaperSettingsWindowTest, ChoosingAFormatShowsItsPaperAndThePreviewShowsASampleAddress)
{
    world.state.print.paper.formats[3] = {{120, 235}, SheetLayout::Vertical, "IPAMincho", 0, 0};
    PrintSettingsWindow window(world.context);
    Find<QScrollBar>(window, "VScroll1")->setValue(3);
    EXPECT_EQ(Find(window, "Text20")->text(), "120");
    EXPECT_EQ(Find<QComboBox>(window, "Combo1")->currentText().toStdString(), "長形3号 120×235");
    EXPECT_EQ(Find<QComboBox>(window, "Combo2")->currentIndex(), 1);

    Find(window, "Text21")->setText("240");  // shown in the preview before it is saved
    Find<QPushButton>(window, "Command5")->click();
    ASSERT_EQ(world.printer.previews.size(), 1u);
    const auto& preview = world.printer.previews[0];
    ASSERT_EQ(preview.pages.size(), 1u);
    EXPECT_EQ(preview.pagePapers[0], (PaperSize{120, 240}));
    EXPECT_TRUE(world.printer.jobs.empty()) << "a preview prints nothing";
    EXPECT_EQ(world.state.print.paper.formats[3].paper, (PaperSize{120, 235})) << "nothing stored";
}

TEST_F(PaperSettingsWindowTest, TheAddressBookPreviewsTheShownAddressWithoutPrintingOrAdvancing)
{
    Open(RecordBytes(NamedFields("山田")) + RecordBytes(NamedFields("鈴木")));
    world.state.print.AfterPrintOption = "1";
    click("Command1");
    window->findChild<QAction*>("PREVIEW")->trigger();
    ASSERT_EQ(world.printer.previews.size(), 1u);
    ASSERT_EQ(world.printer.previews[0].jobs.size(), 1u);
    EXPECT_NE(world.printer.previews[0].jobs[0].at(5).find("山田"), std::string::npos);
    EXPECT_TRUE(world.printer.jobs.empty());
    EXPECT_EQ(box("Text1"), "1") << "a preview does not advance";
}

}  // namespace

namespace {

TEST_F(PaperSettingsWindowTest, ACommonSheetFillsTheMillimetreBoxesAndASavedSheetComesBack)
{
    PrintSettingsWindow window(world.context);
    auto* sheets = Find<QComboBox>(window, "Combo5");
    ASSERT_EQ(sheets->count(), 6) << "a choice to type the sizes and the five common sheets";
    Choose(sheets, 5);
    EXPECT_EQ(sheets->currentText().toStdString(), "A4 44面 48.3×25.4mm");
    EXPECT_EQ(Find(window, "Text26")->text(), "4");
    EXPECT_EQ(Find(window, "Text27")->text(), "11");
    EXPECT_EQ(Find(window, "Text28")->text(), "48.3");
    EXPECT_EQ(Find(window, "Text31")->text(), "8.8");
    EXPECT_TRUE(Find<QRadioButton>(window, "Option6")->isChecked());

    Find(window, "Text30")->setText("9");
    emit Find(window, "Text30")->textEdited("9");
    EXPECT_EQ(sheets->currentIndex(), 0) << "a size typed by hand is a sheet of one's own";
    world.dialogs.inputs = {"うちのシート"};
    Find<QPushButton>(window, "Command6")->click();
    EXPECT_EQ(sheets->currentText().toStdString(), "うちのシート");

    Find<QPushButton>(window, "Command7")->click();
    ASSERT_EQ(world.printer.previews.size(), 1u);
    ASSERT_EQ(world.printer.previews[0].pages.size(), 1u);
    EXPECT_EQ(world.printer.previews[0].pages[0].boxes.size(), 44u) << "one outline a label";
    EXPECT_NEAR(world.printer.previews[0].pages[0].boxes[0].x, 9, 1e-9);

    Find<QPushButton>(window, "Command1")->click();
    const std::vector<std::string> lines = ReadCp932Lines(kLabelSheetFileName);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "ラベル種類：ミリ");
    EXPECT_EQ(lines[1], "ラベル寸法：4,11,48.3,25.4,9,8.8,48.3,25.4,2");
    EXPECT_EQ(lines[2], "登録シート：210,297,4,11,48.3,25.4,9,8.8,48.3,25.4,2,うちのシート");

    PrintSettingsWindow again(world.context);
    EXPECT_EQ(Find<QComboBox>(again, "Combo5")->currentText().toStdString(), "うちのシート");
}

TEST_F(PaperSettingsWindowTest, ALabelJobOnAMillimetreSheetAsksHowManyLabelsAreUsed)
{
    world.state.print.paper.labelsInMillimetres = true;
    Open(RecordBytes(NamedFields("山田")) + RecordBytes(NamedFields("鈴木")));
    click("Command1");
    world.dialogs.inputs = {"23", ""};
    click("Command13");
    ASSERT_EQ(world.dialogs.prompts.size(), 1u);
    EXPECT_EQ(world.printer.pages.size(), 1u) << "the last label of 24 fills the sheet";
    click("Command13");
    EXPECT_EQ(world.dialogs.prompts.size(), 2u) << "a new sheet asks again";
    EXPECT_TRUE(world.printer.pages.size() == 1u);
    click("Command4");
    EXPECT_EQ(world.printer.pages.size(), 2u) << "終了 prints the sheet in progress";
}

}  // namespace

namespace {

TEST_F(PaperSettingsWindowTest, TheVerticalSideKeepsTheCopiesCardMarkAndAdvanceRules)
{
    world.state.print.paper.formats[0] = {{100, 148}, SheetLayout::Vertical, "IPAMincho", 0, 0};
    world.state.print.CopiesSetting = 2;
    world.state.print.AfterPrintOption = "1";
    Open(RecordBytes(NamedFields("山田")) + RecordBytes(NamedFields("鈴木")));
    click("Command1");
    click("Command10");
    EXPECT_EQ(world.printer.pages.size(), 2u) << "two copies, one job each";
    EXPECT_EQ(world.printer.jobs.size(), 2u);
    EXPECT_EQ(DecodeRecord(*window->Book().File().ReadRecord(1))[AddressField::CardMark1], "1");
    EXPECT_EQ(box("Text1"), "2") << "on to the next record";
}

TEST_F(PaperSettingsWindowTest, ChangingTheLabelLayoutPrintsTheLabelsWaitingFirst)
{
    world.state.print.paper.labelsInMillimetres = true;
    Open(RecordBytes(NamedFields("山田")));
    click("Command1");
    world.dialogs.inputs = {"0"};
    click("Command13");
    ASSERT_EQ(world.state.labels.LabelsWaiting, 1);
    PrintSettingsWindow settings(world.context);
    Find<QRadioButton>(settings, "Option5")->setChecked(true);
    Find<QPushButton>(settings, "Command1")->click();
    EXPECT_EQ(world.printer.pages.size(), 1u) << "the label waiting is printed on its sheet";
    EXPECT_EQ(world.state.labels.LabelsWaiting, 0);
}

}  // namespace
