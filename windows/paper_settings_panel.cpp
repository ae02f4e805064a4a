#include "windows/paper_settings_panel.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <charconv>
#include <initializer_list>

#include "core/print_settings_files.h"
#include "core/text.h"
#include "printing/label_products.h"
#include "printing/label_sheet.h"
#include "printing/millimetre_labels.h"
#include "printing/paper_sizes.h"
#include "printing/single_sheet.h"
#include "windows/caption_grid.h"
#include "windows/new_button.h"

namespace {

const char* const kOwnSize = "その他（幅×高さ mm）";

QLineEdit* NumberBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaximumWidth(64);
    return box;
}

QComboBox* PaperCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (const NamedPaper& paper : CommonPapers()) combo->addItem(QString::fromStdString(paper.name));
    combo->addItem(QString::fromUtf8(kOwnSize));
    return combo;
}

// The millimetres a box holds, or the value before when it holds no number.
double Millimetres(const QLineEdit* box, double before)
{
    const std::string text = box->text().trimmed().toStdString();
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : before;
}

QString MillimetreBoxText(double value)
{
    return QString::fromStdString(MillimetreText(value));
}

// The choices stand in the order of their enumeration.
QComboBox* ChoiceCombo(QWidget* parent, const char* name, std::initializer_list<const char*> items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (const char* item : items) combo->addItem(QString::fromUtf8(item));
    return combo;
}

// A named paper fills the size boxes; typing a size shows the name that matches it.
void ConnectPaper(QComboBox* combo, QLineEdit* width, QLineEdit* height)
{
    QObject::connect(combo, &QComboBox::activated, combo, [=](int index) {
        if (index < 0 || index >= static_cast<int>(CommonPapers().size())) return;
        const PaperSize size = CommonPapers()[static_cast<size_t>(index)].size;
        width->setText(MillimetreBoxText(size.width));
        height->setText(MillimetreBoxText(size.height));
    });
    const auto typed = [=] {
        const int found = FindPaper({Millimetres(width, 0), Millimetres(height, 0)});
        combo->setCurrentIndex(found >= 0 ? found : combo->count() - 1);
    };
    QObject::connect(width, &QLineEdit::textEdited, combo, typed);
    QObject::connect(height, &QLineEdit::textEdited, combo, typed);
}

PaperSize PaperOf(const QLineEdit* width, const QLineEdit* height, const PaperSize& before)
{
    PaperSize paper{Millimetres(width, before.width), Millimetres(height, before.height)};
    // Sizes the paper-settings file would not read back keep the size before.
    if (!(paper.width >= 10 && paper.width <= 1000 && paper.height >= 10 && paper.height <= 1000))
        return before;
    return paper;
}

}  // namespace

PaperSettingsPanel::PaperSettingsPanel(Context& context, QWidget* parent) : QWidget(parent), context_(context)
{
    BuildControls();
    ShowFormat(context_.state.print.CurrentFormat);
}

void PaperSettingsPanel::BuildControls()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    Frame3 = new QGroupBox(QString::fromUtf8("用紙と宛名面（現在の単票書式）"), this);
    Frame3->setObjectName("Frame3");
    auto* grid = new QGridLayout(Frame3);
    Combo1 = PaperCombo(Frame3, "Combo1");
    Text20 = NumberBox(Frame3, "Text20");
    Text21 = NumberBox(Frame3, "Text21");
    Combo2 = new QComboBox(Frame3);
    Combo2->setObjectName("Combo2");
    Combo2->addItems({QString::fromUtf8("横書き（文字の行）"), QString::fromUtf8("縦書き宛名面")});
    Combo3 = new QFontComboBox(Frame3);
    Combo3->setObjectName("Combo3");
    Combo3->setWritingSystem(QFontDatabase::Japanese);
    Text22 = NumberBox(Frame3, "Text22");
    Text23 = NumberBox(Frame3, "Text23");
    senderCode_ = ChoiceCombo(Frame3, "SenderPostalCodeCombo",
                              {"用紙に合わせる（はがきは〒と数字）", "枠に入れる", "〒と数字", "印刷しない"});
    senderSide_ =
        ChoiceCombo(Frame3, "SenderSideCombo", {"用紙に合わせる（封筒は裏面）", "表面", "裏面（2ページ目）"});
    verticalNumbers_ =
        ChoiceCombo(Frame3, "VerticalNumbersCombo", {"漢数字（一二）", "位取り（十二）", "縦中横（12）"});
    Command5 = NewButton(Frame3, "Command5", "ﾌﾟﾚﾋﾞｭｰ");
    CaptionGrid(grid, Frame3)
        .Add(0, 0, "用紙", Combo1, 3)
        .Add(1, 0, "幅", Text20)
        .Add(1, 2, "高さ（mm）", Text21)
        .Add(2, 0, "宛名面", Combo2, 3)
        .Add(3, 0, "書体", Combo3, 3)
        .Add(4, 0, "位置調整 右へ", Text22)
        .Add(4, 2, "下へ（mm）", Text23)
        .Add(5, 0, "差出人の〒", senderCode_, 3)
        .Add(6, 0, "差出人", senderSide_, 3)
        .Add(7, 0, "縦書きの数字", verticalNumbers_, 3);
    grid->addWidget(Command5, 8, 3);
    column->addWidget(Frame3);

    Frame4 = new QGroupBox(QString::fromUtf8("ラベル用紙"), this);
    Frame4->setObjectName("Frame4");
    auto* labels = new QGridLayout(Frame4);
    Combo4 = PaperCombo(Frame4, "Combo4");
    Text24 = NumberBox(Frame4, "Text24");
    Text25 = NumberBox(Frame4, "Text25");
    CaptionGrid(labels, Frame4)
        .Add(0, 0, "用紙", Combo4, 3)
        .Add(1, 0, "幅", Text24)
        .Add(1, 2, "高さ（mm）", Text25);
    Option5 = new QRadioButton(QString::fromUtf8("文字数で割付"), Frame4);
    Option5->setObjectName("Option5");
    Option6 = new QRadioButton(QString::fromUtf8("ミリで割付"), Frame4);
    Option6->setObjectName("Option6");
    labels->addWidget(Option5, 2, 0, 1, 2);
    labels->addWidget(Option6, 2, 2, 1, 2);
    Combo5 = new QComboBox(Frame4);
    Combo5->setObjectName("Combo5");
    CaptionGrid(labels, Frame4).Add(3, 0, "ラベル", Combo5, 3);
    struct SizeBox {
        QLineEdit** box;
        const char* name;
        const char* caption;
    };
    const SizeBox sizes[] = {
        {&Text26, "Text26", "列数"},     {&Text27, "Text27", "行数"},   {&Text28, "Text28", "ﾗﾍﾞﾙ幅"},
        {&Text29, "Text29", "ﾗﾍﾞﾙ高さ"}, {&Text30, "Text30", "左余白"}, {&Text31, "Text31", "上余白"},
        {&Text32, "Text32", "横ﾋﾟｯﾁ"},   {&Text33, "Text33", "縦ﾋﾟｯﾁ"}, {&Text34, "Text34", "内側余白"},
    };
    CaptionGrid sizeGrid(labels, Frame4);
    for (int i = 0; i < static_cast<int>(std::size(sizes)); ++i) {
        *sizes[i].box = NumberBox(Frame4, sizes[i].name);
        sizeGrid.Add(4 + i / 2, (i % 2) * 2, sizes[i].caption, *sizes[i].box);
        // A size typed by hand is no longer the sheet chosen by name.
        connect(*sizes[i].box, &QLineEdit::textEdited, this, [this] { Combo5->setCurrentIndex(0); });
    }
    Command6 = NewButton(Frame4, "Command6", "ｼｰﾄ登録");
    Command7 = NewButton(Frame4, "Command7", "位置合わせ");
    labels->addWidget(Command6, 8, 2);
    labels->addWidget(Command7, 8, 3);
    column->addWidget(Frame4);
    column->addStretch();

    ConnectPaper(Combo1, Text20, Text21);
    ConnectPaper(Combo4, Text24, Text25);
    connect(Command5, &QPushButton::clicked, this, &PaperSettingsPanel::PreviewFormat);
    connect(Combo5, &QComboBox::activated, this, &PaperSettingsPanel::ChooseSheet);
    connect(Command6, &QPushButton::clicked, this, &PaperSettingsPanel::SaveSheetAs);
    connect(Command7, &QPushButton::clicked, this, &PaperSettingsPanel::PreviewAlignment);
    const PaperSettings& paper = context_.state.print.paper;
    (paper.labelsInMillimetres ? Option6 : Option5)->setChecked(true);
    FillSheetChoices();
    ShowSheet(paper.labelSheet);
}

void PaperSettingsPanel::FillSheetChoices()
{
    Combo5->clear();
    Combo5->addItem(QString::fromUtf8("（寸法を入力）"));
    for (const MillimetreSheet& sheet : LabelProducts()) Combo5->addItem(QString::fromStdString(sheet.name));
    for (const MillimetreSheet& sheet : context_.state.print.paper.savedSheets)
        Combo5->addItem(QString::fromStdString(sheet.name));
}

void PaperSettingsPanel::ChooseSheet(int index)
{
    const std::vector<MillimetreSheet>& products = LabelProducts();
    const std::vector<MillimetreSheet>& saved = context_.state.print.paper.savedSheets;
    if (index < 1) return;
    const auto choice = static_cast<size_t>(index - 1);
    ShowSheet(choice < products.size() ? products[choice] : saved.at(choice - products.size()));
    Combo5->setCurrentIndex(index);
    Option6->setChecked(true);
}

void PaperSettingsPanel::ShowSheet(const MillimetreSheet& sheet)
{
    ShowPaper(Combo4, Text24, Text25, sheet.paper);
    Text26->setText(QString::number(sheet.columns));
    Text27->setText(QString::number(sheet.rows));
    const std::pair<QLineEdit*, double> sizes[] = {
        {Text28, sheet.labelWidth}, {Text29, sheet.labelHeight}, {Text30, sheet.left},   {Text31, sheet.top},
        {Text32, sheet.pitchX},     {Text33, sheet.pitchY},      {Text34, sheet.padding}};
    for (const auto& [box, value] : sizes) box->setText(MillimetreBoxText(value));
    int found = 0;
    for (int i = 1; i < Combo5->count() && found == 0; ++i)
        if (Combo5->itemText(i).toStdString() == sheet.name) found = i;
    Combo5->setCurrentIndex(found);
}

MillimetreSheet PaperSettingsPanel::ShownSheet() const
{
    const MillimetreSheet& before = context_.state.print.paper.labelSheet;
    MillimetreSheet sheet = before;
    sheet.name = Combo5->currentIndex() > 0 ? Combo5->currentText().toStdString() : std::string();
    sheet.paper = PaperOf(Text24, Text25, before.paper);
    sheet.columns = std::clamp(static_cast<int>(ReadNumber(Text26->text().toStdString())), 1, 50);
    sheet.rows = std::clamp(static_cast<int>(ReadNumber(Text27->text().toStdString())), 1, 50);
    const std::pair<const QLineEdit*, double*> sizes[] = {
        {Text28, &sheet.labelWidth}, {Text29, &sheet.labelHeight}, {Text30, &sheet.left},
        {Text31, &sheet.top},        {Text32, &sheet.pitchX},      {Text33, &sheet.pitchY},
        {Text34, &sheet.padding}};
    for (const auto& [box, value] : sizes) *value = std::clamp(Millimetres(box, *value), 0.0, 1000.0);
    return sheet;
}

void PaperSettingsPanel::SaveSheetAs()
{
    const std::string name =
        TrimBlanks(context_.platform.dialogs.InputBox("登録するラベルシートの名前", "ラベルシート登録"));
    if (name.empty()) return;
    MillimetreSheet sheet = ShownSheet();
    sheet.name = name;
    std::vector<MillimetreSheet>& saved = context_.state.print.paper.savedSheets;
    std::erase_if(saved, [&](const MillimetreSheet& old) { return old.name == name; });
    saved.push_back(sheet);
    FillSheetChoices();
    ShowSheet(sheet);
}

void PaperSettingsPanel::PreviewAlignment()
{
    const MillimetreSheet sheet = ShownSheet();
    context_.platform.printer.Preview("位置合わせ", [&sheet](TextPrinter& printer) {
        printer.SetPaper(sheet.paper);
        printer.PrintPage(AlignmentPage(sheet));
        printer.EndJob();
    });
}

void PaperSettingsPanel::ShowPaper(QComboBox* combo, QLineEdit* width, QLineEdit* height,
                                   const PaperSize& paper)
{
    const int found = FindPaper(paper);
    combo->setCurrentIndex(found >= 0 ? found : combo->count() - 1);
    width->setText(MillimetreBoxText(paper.width));
    height->setText(MillimetreBoxText(paper.height));
}

void PaperSettingsPanel::ShowFormat(int index)
{
    format_ = std::clamp(index, 0, PaperSettings::kFormats - 1);
    const FormatPaper& format = context_.state.print.paper.formats[static_cast<size_t>(format_)];
    ShowPaper(Combo1, Text20, Text21, format.paper);
    Combo2->setCurrentIndex(format.layout == SheetLayout::Vertical ? 1 : 0);
    Combo3->setCurrentFont(QFont(QString::fromStdString(format.font)));
    Text22->setText(MillimetreBoxText(format.adjustX));
    Text23->setText(MillimetreBoxText(format.adjustY));
    senderCode_->setCurrentIndex(static_cast<int>(format.senderCode));
    senderSide_->setCurrentIndex(static_cast<int>(format.senderSide));
    verticalNumbers_->setCurrentIndex(static_cast<int>(format.numbers));
}

FormatPaper PaperSettingsPanel::ShownFormat() const
{
    const FormatPaper& before = context_.state.print.paper.formats[static_cast<size_t>(format_)];
    FormatPaper format = before;
    format.paper = PaperOf(Text20, Text21, before.paper);
    format.layout = Combo2->currentIndex() == 1 ? SheetLayout::Vertical : SheetLayout::Text;
    format.font = Combo3->currentFont().family().toStdString();
    format.adjustX = std::clamp(Millimetres(Text22, before.adjustX), -50.0, 50.0);
    format.adjustY = std::clamp(Millimetres(Text23, before.adjustY), -50.0, 50.0);
    format.senderCode = static_cast<SenderCode>(senderCode_->currentIndex());
    format.senderSide = static_cast<SenderSide>(senderSide_->currentIndex());
    format.numbers = static_cast<VerticalNumbers>(verticalNumbers_->currentIndex());
    return format;
}

std::vector<SettingsFileFailure> PaperSettingsPanel::Save()
{
    PaperSettings& paper = context_.state.print.paper;
    paper.formats[static_cast<size_t>(format_)] = ShownFormat();
    const MillimetreSheet sheet = ShownSheet();
    const bool millimetres = Option6->isChecked();
    // Labels waiting for a sheet laid out otherwise are printed as they were placed first.
    const bool layoutChanges =
        millimetres != paper.labelsInMillimetres || (millimetres && !(sheet == paper.labelSheet));
    if (layoutChanges && context_.state.labels.LabelsWaiting != 0) FlushLabels(context_);
    paper.labelSheet = sheet;
    paper.labelsInMillimetres = millimetres;
    return SavePaperSettings(paper);
}

void PaperSettingsPanel::PreviewFormat()
{
    PrintSettings shown = context_.state.print;
    shown.CurrentFormat = format_;
    shown.paper.formats[static_cast<size_t>(format_)] = ShownFormat();
    context_.platform.printer.Preview("印刷プレビュー", [&shown](TextPrinter& printer) {
        PrintSheet(printer, shown, kSampleAddress);
        printer.EndJob();
    });
}
