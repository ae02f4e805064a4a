#include "windows/print_settings_window.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>

#include "core/print_settings_files.h"
#include "core/unstorable_text.h"
#include "printing/setting_number.h"
#include "windows/enter_key.h"
#include "windows/paper_settings_panel.h"
#include "windows/qt_glue.h"
#include "windows/window_behaviour.h"

namespace {

const char* const kTitle = "宛名印刷用登録";

QString Number(int value)
{
    return QString::number(value);
}

// What an entry control shows the user: a box's text, a list's choice, a button's mark.
QString StateOf(const QWidget* control)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(control)) return box->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
    if (const auto* option = qobject_cast<const QAbstractButton*>(control))
        return option->isChecked() ? "1" : "0";
    return {};
}

// The boxes, lists and option buttons inside a widget.
QList<QWidget*> EntryControlsIn(const QWidget* area)
{
    QList<QWidget*> controls;
    for (QWidget* child : area->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child) ||
            qobject_cast<QRadioButton*>(child))
            controls.push_back(child);
    return controls;
}
int ValueOf(const QLineEdit* box)
{
    return SettingNumber(FromQt(box->text()));
}

template <typename Widget>
Widget* Placed(Widget* widget, const char* name, const QRect& geometry)
{
    Named(widget, name)->setGeometry(geometry);
    return widget;
}

void Caption(QWidget* parent, const char* text, const QRect& geometry)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setGeometry(geometry);
}

}  // namespace

PrintSettingsWindow::PrintSettingsWindow(Context& context, QWidget* parent)
    : QDialog(parent), context_(context)
{
    setObjectName("TOMOKA10");
    setWindowTitle(QString::fromUtf8(kTitle));
    BuildControls();
    // The paper settings stand to the right of the boxes above, as tall as they need to be.
    paperPanel_ = new PaperSettingsPanel(context_, this);
    const QRect panel = TwipsRect(9300, 60, 5700, 6000);
    paperPanel_->setGeometry(panel.left(), panel.top(), panel.width(), paperPanel_->sizeHint().height());
    setFixedSize(panel.right() + 8, std::max(Twips(6105), paperPanel_->geometry().bottom() + 8));
    ShowSettings();
    RememberShown(AllControls());
}

QList<QWidget*> PrintSettingsWindow::FormatControls() const
{
    QList<QWidget*> controls = {Text5, Text6, Text7, Text8};
    if (paperPanel_)
        if (const auto* paper = paperPanel_->findChild<QWidget*>("Frame3"))
            controls += EntryControlsIn(paper);
    return controls;
}

QList<QWidget*> PrintSettingsWindow::AllControls() const
{
    QList<QWidget*> controls = EntryControlsIn(this);
    controls.removeAll(Text11);  // the format's number chooses what is shown; it is no edit
    // The font list's own line box mirrors its choice.
    for (const QComboBox* combo : findChildren<QComboBox*>())
        if (combo->lineEdit()) controls.removeAll(combo->lineEdit());
    return controls;
}

void PrintSettingsWindow::RememberShown(const QList<QWidget*>& controls)
{
    for (const QWidget* control : controls) shown_[control] = StateOf(control);
}

bool PrintSettingsWindow::LeaveChanged(const QList<QWidget*>& controls)
{
    const bool changed = std::any_of(controls.begin(), controls.end(), [this](const QWidget* control) {
        const auto shown = shown_.find(control);
        return shown != shown_.end() && shown->second != StateOf(control);
    });
    if (!changed) return true;
    switch (context_.platform.dialogs.MessageBox("変更を保存しますか？", DialogButtons::YesNoCancel, kTitle,
                                                 DialogIcon::Question)) {
        case DialogAnswer::Yes:
            return Store();
        case DialogAnswer::No:
            return true;
        default:
            return false;
    }
}

void PrintSettingsWindow::reject()
{
    if (!LeaveChanged(AllControls())) return;
    QDialog::reject();
}

void PrintSettingsWindow::BuildControls()
{
    const auto box = [this](const char* name, const QRect& geometry) {
        auto* edit = Placed(new QLineEdit(this), name, geometry);
        edit->installEventFilter(this);
        return edit;
    };
    const auto spin = [this](const char* name, const QRect& geometry, int maximum) {
        auto* scroll = Placed(new QScrollBar(Qt::Vertical, this), name, geometry);
        scroll->setRange(0, maximum);
        scroll->setInvertedAppearance(true);  // the upper arrow counts up, as in a spin box
        return scroll;
    };

    Caption(this, "印刷用差出人データ登録", TwipsRect(120, 120, 3600, 255));
    const char* const senderCaptions[] = {"〒", "住所１", "住所２", "名前"};
    QLineEdit** senderBoxes[] = {&Text1, &Text2, &Text3, &Text4};
    const char* const senderNames[] = {"Text1", "Text2", "Text3", "Text4"};
    for (int i = 0; i < 4; ++i) {
        const int y = 480 + i * 390;
        Caption(this, senderCaptions[i], TwipsRect(120, y + 30, 700, 255));
        *senderBoxes[i] = box(senderNames[i], TwipsRect(840, y, 3720, 315));
    }

    Frame1 =
        Placed(new QGroupBox(QString::fromUtf8("別名印刷"), this), "Frame1", TwipsRect(120, 2040, 2160, 720));
    Option1 =
        Placed(new QRadioButton(QString::fromUtf8("する"), Frame1), "Option1", TwipsRect(120, 300, 900, 315));
    Option2 = Placed(new QRadioButton(QString::fromUtf8("しない"), Frame1), "Option2",
                     TwipsRect(1080, 300, 960, 315));
    Frame2 =
        Placed(new QGroupBox(QString::fromUtf8("印刷後"), this), "Frame2", TwipsRect(2400, 2040, 2400, 720));
    Option3 = Placed(new QRadioButton(QString::fromUtf8("そのまま"), Frame2), "Option3",
                     TwipsRect(120, 300, 1080, 315));
    Option4 = Placed(new QRadioButton(QString::fromUtf8("次ﾃﾞｰﾀへ"), Frame2), "Option4",
                     TwipsRect(1200, 300, 1140, 315));

    Caption(this, "現在の単票用印刷書式", TwipsRect(120, 2940, 3000, 255));
    Text11 = box("Text11", TwipsRect(120, 3240, 600, 315));
    VScroll1 = spin("VScroll1", TwipsRect(720, 3240, 255, 315), 9);
    Text8 = box("Text8", TwipsRect(1080, 3240, 3480, 315));

    struct FormatRow {
        const char* caption;
        const char* unit;
        QLineEdit** box;
        const char* boxName;
        QScrollBar** scroll;
        const char* scrollName;
        int maximum;
    };
    const FormatRow formatRows[] = {
        {"上余白", "行", &Text5, "Text5", &VScroll2, "VScroll2", 50},
        {"左余白", "字", &Text6, "Text6", &VScroll3, "VScroll3", 99},
        {"宛名印刷後改行数", "行", &Text7, "Text7", &VScroll4, "VScroll4", 50},
    };
    for (int i = 0; i < 3; ++i) {
        const FormatRow& row = formatRows[i];
        const int y = 3720 + i * 420;
        Caption(this, row.caption, TwipsRect(120, y + 30, 2160, 255));
        *row.box = box(row.boxName, TwipsRect(2280, y, 600, 315));
        *row.scroll = spin(row.scrollName, TwipsRect(2880, y, 255, 315), row.maximum);
        Caption(this, row.unit, TwipsRect(3240, y + 30, 360, 255));
    }

    Caption(this, "ラベル印刷書式", TwipsRect(4920, 120, 3000, 255));
    const char* const layoutCaptions[] = {
        "用紙の幅（横）", "用紙左端空白行", "用紙左端空白桁", "ﾗﾍﾞﾙ横ｻｲｽﾞ",   "印字後改行数",
        "ﾗﾍﾞﾙ枚数(縦)",   "ﾗﾍﾞﾙ枚数(横)",   "ﾗﾍﾞﾙ間の空白",   "〒印字後改行", "住所印字後改行"};
    QLineEdit** layoutBoxes[] = {&Text19, &Text9,  &Text10, &Text12, &Text13,
                                 &Text14, &Text15, &Text16, &Text17, &Text18};
    const char* const layoutNames[] = {"Text19", "Text9",  "Text10", "Text12", "Text13",
                                       "Text14", "Text15", "Text16", "Text17", "Text18"};
    for (int i = 0; i < LabelSheetLayout::kCount; ++i) {
        const int y = 480 + i * 390;
        Caption(this, layoutCaptions[i], TwipsRect(4920, y + 30, 2400, 255));
        *layoutBoxes[i] = box(layoutNames[i], TwipsRect(7440, y, 960, 315));
    }

    Command4 = Placed(new QPushButton(QString::fromUtf8("ﾌﾟﾘﾝﾀ設定"), this), "Command4",
                      TwipsRect(4920, 5160, 1320, 495));
    Command1 = Placed(new QPushButton(QString::fromUtf8("設定記録"), this), "Command1",
                      TwipsRect(6360, 5160, 1320, 495));
    Command2 = Placed(new QPushButton(QString::fromUtf8("設定中止"), this), "Command2",
                      TwipsRect(7800, 5160, 1320, 495));
    // No button acts as the dialog's default: only the focused one is marked and pressed by Enter.
    for (QPushButton* button : {Command4, Command1, Command2}) button->setAutoDefault(false);

    connect(VScroll1, &QScrollBar::valueChanged, this, &PrintSettingsWindow::ChooseFormat);
    connect(VScroll2, &QScrollBar::valueChanged, this, [this](int value) { Text5->setText(Number(value)); });
    connect(VScroll3, &QScrollBar::valueChanged, this, [this](int value) { Text6->setText(Number(value)); });
    connect(VScroll4, &QScrollBar::valueChanged, this, [this](int value) { Text7->setText(Number(value)); });
    connect(Command4, &QPushButton::clicked, this, &PrintSettingsWindow::ChoosePrinter);
    connect(Command1, &QPushButton::clicked, this, &PrintSettingsWindow::Save);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    CloseOnEscape(this, Command2);
}

std::array<QLineEdit*, 10> PrintSettingsWindow::LayoutBoxes() const
{
    return {Text19, Text9, Text10, Text12, Text13, Text14, Text15, Text16, Text17, Text18};
}

void PrintSettingsWindow::ShowSettings()
{
    const PrintSettings& print = context_.state.print;
    Text1->setText(ToQt(print.sender.postalCode));
    Text2->setText(ToQt(print.sender.line1));
    Text3->setText(ToQt(print.sender.line2));
    Text4->setText(ToQt(print.sender.name));
    (print.AlternativeNameOption == 1 ? Option1 : Option2)->setChecked(true);
    (print.AfterPrintOption == "1" ? Option4 : Option3)->setChecked(true);
    const auto layoutBoxes = LayoutBoxes();
    for (int i = 0; i < LabelSheetLayout::kCount; ++i)
        layoutBoxes[static_cast<size_t>(i)]->setText(Number(print.LabelLayout.At(i)));
    ShowFormat();
}

void PrintSettingsWindow::ShowFormat()
{
    PrintSettings& print = context_.state.print;
    print.CurrentFormat = std::clamp(print.CurrentFormat, 0, PrintSettings::kFormats - 1);
    const SingleSheetFormat& format = print.SingleSheetFormats[static_cast<size_t>(print.CurrentFormat)];
    // The scroll bars first: a stored value beyond their range still shows, and is saved, as it is.
    const QSignalBlocker block(VScroll1);
    VScroll1->setValue(print.CurrentFormat);
    VScroll2->setValue(format.TopMargin);
    VScroll3->setValue(format.LeftMargin);
    VScroll4->setValue(format.LinesAfterAddressee);
    Text11->setText(Number(print.CurrentFormat));
    Text5->setText(Number(format.TopMargin));
    Text6->setText(Number(format.LeftMargin));
    Text7->setText(Number(format.LinesAfterAddressee));
    Text8->setText(ToQt(format.FormatName));
    if (paperPanel_) paperPanel_->ShowFormat(print.CurrentFormat);
    emit formatShown(ToQt(format.FormatName));
}

void PrintSettingsWindow::ChooseFormat(int value)
{
    if (!LeaveChanged(FormatControls())) {
        // Cancel: the format shown, with its edits, stays chosen.
        const QSignalBlocker block(VScroll1);
        VScroll1->setValue(context_.state.print.CurrentFormat);
        Text11->setText(Number(context_.state.print.CurrentFormat));
        return;
    }
    Text11->setText(Number(value));
    context_.state.print.CurrentFormat = value;
    ShowFormat();
    RememberShown(FormatControls());
}

void PrintSettingsWindow::TakeNumber(QLineEdit* box, QScrollBar* scroll)
{
    const int value = std::clamp(ValueOf(box), scroll->minimum(), scroll->maximum());
    box->setText(Number(value));
    scroll->setValue(value);
}

bool PrintSettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsEnterPress(event)) return QDialog::eventFilter(watched, event);
    struct Step {
        QLineEdit* box;
        QWidget* next;
    };
    const Step chain[] = {
        {Text1, Text2},   {Text2, Text3},   {Text3, Text4},    {Text4, Command1}, {Text8, Text5},
        {Text19, Text9},  {Text9, Text10},  {Text10, Text12},  {Text12, Text13},  {Text13, Text14},
        {Text14, Text15}, {Text15, Text16}, {Text16, Text17},  {Text17, Text18},  {Text18, Command1},
        {Text5, Text6},   {Text6, Text7},   {Text7, Command1},
    };
    for (const Step& step : chain)
        if (watched == step.box) step.next->setFocus();
    if (watched == Text5) TakeNumber(Text5, VScroll2);
    if (watched == Text6) TakeNumber(Text6, VScroll3);
    if (watched == Text7) TakeNumber(Text7, VScroll4);
    if (watched == Text11) TakeNumber(Text11, VScroll1);
    return true;
}

void PrintSettingsWindow::ChoosePrinter()
{
    // A cancelled dialog keeps the copies chosen before.
    const int copies = context_.platform.printer.ShowPrintDialog();
    if (copies > 0) context_.state.print.CopiesSetting = copies;
    Command1->setFocus();
}

bool PrintSettingsWindow::ConfirmUnwritableCharacters()
{
    std::vector<std::string> texts;
    for (const QLineEdit* box : {Text1, Text2, Text3, Text4, Text8}) texts.push_back(TextOf(box));
    return ConfirmUnstorableText(context_.platform.dialogs, texts, kTitle);
}

bool PrintSettingsWindow::Store()
{
    if (!ConfirmUnwritableCharacters()) return false;
    PrintSettings& print = context_.state.print;
    print.AlternativeNameOption = Option1->isChecked() ? 1 : 0;
    print.AfterPrintOption = Option4->isChecked() ? std::string("1") : std::string();
    print.sender = {FromQt(Text1->text()), FromQt(Text2->text()), FromQt(Text3->text()),
                    FromQt(Text4->text())};
    const auto layoutBoxes = LayoutBoxes();
    for (int i = 0; i < LabelSheetLayout::kCount; ++i)
        print.LabelLayout.At(i) = ValueOf(layoutBoxes[static_cast<size_t>(i)]);
    SingleSheetFormat& format = print.SingleSheetFormats[static_cast<size_t>(print.CurrentFormat)];
    format.FormatName = FromQt(Text8->text());
    format.TopMargin = ValueOf(Text5);
    format.LeftMargin = ValueOf(Text6);
    format.LinesAfterAddressee = ValueOf(Text7);

    std::vector<SettingsFileFailure> failures = SavePrintSettings(print);
    for (const SettingsFileFailure& failure : paperPanel_->Save()) failures.push_back(failure);
    for (const SettingsFileFailure& failure : failures)
        context_.platform.dialogs.Tell(failure.fileName + "に書き込めませんでした。\n" + failure.error,
                                       kTitle, DialogIcon::Exclamation);
    RememberShown(AllControls());
    return true;
}

void PrintSettingsWindow::Save()
{
    if (Store()) accept();
}
