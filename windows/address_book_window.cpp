#include "windows/address_book_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>

#include "address/address_printing.h"
#include "core/file_names.h"
#include "core/text.h"
#include "printing/label_sheet.h"
#include "windows/address_conversion_window.h"
#include "windows/address_list_selection_window.h"
#include "windows/address_table_window.h"
#include "windows/batch_progress.h"
#include "windows/byte_limit.h"
#include "windows/caption_grid.h"
#include "windows/enter_key.h"
#include "windows/new_button.h"
#include "windows/postal_code_assist.h"
#include "windows/print_settings_window.h"
#include "windows/qt_glue.h"
#include "windows/window_behaviour.h"
#include "windows/window_lifetime.h"

namespace {

// The eleven fields of the "貼付" submenu, and the order in which copy and cut look for a
// selection.
constexpr std::array<AddressField, 11> kClipboardFields = {
    AddressField::Birthday,   AddressField::Name,    AddressField::Phone1,   AddressField::Phone2,
    AddressField::PostalCode, AddressField::Address, AddressField::Notes1,   AddressField::Notes2,
    AddressField::Notes3,     AddressField::Notes4,  AddressField::Furigana,
};
const char* const kPasteCaptions[] = {"誕生日", "氏名",   "電話１", "電話２", "郵便番号", "住所",
                                      "備考1",  "備考２", "備考３", "備考４", "ふりがな"};

// A box of the record; byteLimit 0 leaves its typing unlimited.
QLineEdit* NewBox(QWidget* parent, const char* name, int byteLimit)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (byteLimit > 0) LimitTypedBytes(box, byteLimit);
    return box;
}

QAction* NewAction(QObject* parent, const char* name, const char* caption)
{
    auto* action = new QAction(QString::fromUtf8(caption), parent);
    action->setObjectName(name);
    return action;
}

}  // namespace

AddressBookWindow::AddressBookWindow(Context& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), book_(context, file_)
{
    setObjectName("TOMOKA9");
    setWindowTitle(QString::fromUtf8("住所録"));
    BuildControls();
    BuildMenus();
    Connect();

    book_.Begin();
    PushBoxes();
    ShowFormatName();
}

AddressBookWindow::~AddressBookWindow()
{
    // The table reads this window's file: it goes first.
    delete table_;
}

void AddressBookWindow::BuildControls()
{
    const auto slotBox = [this](const char* name, AddressField field) {
        return NewBox(this, name, SlotWidth(field));
    };
    Text1 = NewBox(this, "Text1", 0);
    // The ID box and the first card mark take a few bytes more than their one-byte slots
    // (saving cuts them to the slot); the other two marks are not limited.
    Text2 = NewBox(this, "Text2", 2);
    Text3 = slotBox("Text3", AddressField::Birthday);
    Text4 = slotBox("Text4", AddressField::Name);
    Text10 = slotBox("Text10", AddressField::Furigana);
    Text5 = slotBox("Text5", AddressField::Phone1);
    Text6 = slotBox("Text6", AddressField::Phone2);
    Text7 = slotBox("Text7", AddressField::PostalCode);
    Text8 = slotBox("Text8", AddressField::Address);
    const AddressField notes[] = {AddressField::Notes1, AddressField::Notes2, AddressField::Notes3,
                                  AddressField::Notes4};
    for (int i = 0; i < 4; ++i) Text9[i] = Named(slotBox("Text9", notes[i]), "Text9", i);
    Text11 = NewBox(this, "Text11", 3);
    Text12 = NewBox(this, "Text12", 0);
    Text13 = NewBox(this, "Text13", 0);
    Text14 = NewBox(this, "Text14", 0);
    Text14->setReadOnly(true);
    fieldBoxes_ = {Text2,    Text3,    Text4,    Text5,  Text6,  Text7,  Text8, Text9[0],
                   Text9[1], Text9[2], Text9[3], Text10, Text11, Text12, Text13};
    enterChain_ = {Text2, Text3,    Text4,    Text10,   Text5,    Text6,  Text7,
                   Text8, Text9[0], Text9[1], Text9[2], Text9[3], nullptr};

    Command1 = NewButton(this, "Command1", "▽");
    Command5 = NewButton(this, "Command5", "△");
    Command2 = NewButton(this, "Command2", "検索");
    Command3 = NewButton(this, "Command3", "保存");
    Command6 = NewButton(this, "Command6", "新規");
    Command7 = NewButton(this, "Command7", "削除");
    Command8 = NewButton(this, "Command8", "印刷");
    Command10 = NewButton(this, "Command10", "賀状");
    Command11 = NewButton(this, "Command11", "出力");
    Command13 = NewButton(this, "Command13", "ﾗﾍﾞﾙ");
    Command9 = NewButton(this, "Command9", "一覧");
    Command4 = NewButton(this, "Command4", "終了");
    AddressTableButton = NewButton(this, "AddressTableButton", "一覧表");

    auto* grid = new QGridLayout(this);
    postal_ = new PostalCodeAssist(context_, Text7, Text8, this);
    auto* postalCode = new QHBoxLayout;
    postalCode->addWidget(Text7);
    postalCode->addWidget(postal_->Button());
    auto* marks = new QHBoxLayout;
    for (QLineEdit* box : {Text11, Text12, Text13}) {
        box->setMaximumWidth(40);
        marks->addWidget(box);
    }
    marks->addStretch();
    CaptionGrid(grid, this)
        .Add(0, 0, "番号", Text1)
        .Add(0, 2, "ID", Text2)
        .Add(0, 4, "誕生日", Text3)
        .Add(1, 0, "氏名", Text4, 3)
        .Add(1, 4, "ふりがな", Text10)
        .Add(2, 0, "電話1", Text5)
        .Add(2, 2, "電話２", Text6)
        .Add(2, 4, "郵便番号", postalCode)
        .Add(3, 0, "住所", Text8, 5)
        .Add(4, 0, "備考", Text9[0], 5)
        .Add(8, 0, "賀状", marks)
        .Add(8, 3, "現在の単票印刷書式", Text14, 2);
    for (int i = 1; i < 4; ++i) grid->addWidget(Text9[i], 4 + i, 1, 1, 5);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {Command1, Command5, Command2, Command3, Command6, Command7, Command8,
                                Command10, Command11, Command13, Command9, AddressTableButton, Command4})
        buttons->addWidget(button);
    grid->addLayout(buttons, 9, 0, 1, 6);

    Text1->installEventFilter(this);
    for (QLineEdit* box : enterChain_)
        if (box) box->installEventFilter(this);
}

void AddressBookWindow::BuildMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setNativeMenuBar(false);
    static_cast<QGridLayout*>(layout())->setMenuBar(menuBar);

    HENSYU = menuBar->addMenu(QString::fromUtf8("編集"));
    HENSYU->setObjectName("HENSYU");
    COPY = NewAction(HENSYU, "COPY", "コピー");
    KIRITORI = NewAction(HENSYU, "KIRITORI", "切り取り");
    HENSYU->addAction(COPY);
    HENSYU->addAction(KIRITORI);
    HARITUKE = HENSYU->addMenu(QString::fromUtf8("貼付"));
    PAST = HARITUKE->menuAction();
    PAST->setObjectName("PAST");
    for (int i = 0; i < static_cast<int>(kClipboardFields.size()); ++i) {
        QAction* item = NewAction(HARITUKE, "HARITUKE", kPasteCaptions[i]);
        item->setProperty("index", i);
        HARITUKE->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { OnPaste(i); });
    }

    SASIDASHI = NewAction(menuBar, "SASIDASHI", "差出人ラベル");
    SETTEI = NewAction(menuBar, "SETTEI", "設定(書式･差出人･ﾌﾟﾘﾝﾀ)");
    HENKAN = NewAction(menuBar, "HENKAN", "変換(CSV,繰越･整理)");
    SETUMEI = NewAction(menuBar, "SETUMEI", "操作説明");
    for (QAction* action : {SASIDASHI, SETTEI, HENKAN, SETUMEI}) menuBar->addAction(action);
    QAction* preview = NewAction(menuBar, "PREVIEW", "印刷ﾌﾟﾚﾋﾞｭｰ");
    menuBar->insertAction(SASIDASHI, preview);
    connect(preview, &QAction::triggered, this, [this] { Run([this] { PreviewShownSheet(book_); }); });
}

void AddressBookWindow::Connect()
{
    connect(Command1, &QPushButton::clicked, this, [this] { RunLeaving([this] { book_.Next(); }); });
    connect(Command5, &QPushButton::clicked, this, [this] { RunLeaving([this] { book_.Previous(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { OnSearch(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Run([this] { book_.Save(); }); });
    connect(Command6, &QPushButton::clicked, this, [this] {
        if (RunLeaving([this] { book_.New(); })) Text2->setFocus();
    });
    connect(Command7, &QPushButton::clicked, this, [this] { Run([this] { book_.Delete(); }); });
    connect(Command11, &QPushButton::clicked, this, [this] { Run([this] { book_.OutputCsv(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { OnEnd(); });
    CloseOnEscape(this, Command4);
    connect(Command8, &QPushButton::clicked, this, [this] { OnPrint(); });
    connect(Command10, &QPushButton::clicked, this, [this] { OnNewYearCard(); });
    connect(Command13, &QPushButton::clicked, this, [this] { OnLabel(); });
    connect(Command9, &QPushButton::clicked, this, [this] { OnList(); });
    connect(AddressTableButton, &QPushButton::clicked, this, [this] { OpenAddressTable(); });
    connect(COPY, &QAction::triggered, this, [this] { OnCopy(false); });
    connect(KIRITORI, &QAction::triggered, this, [this] { OnCopy(true); });
    connect(SASIDASHI, &QAction::triggered, this, [this] { OnSenderLabels(); });
    connect(SETTEI, &QAction::triggered, this, [this] { OnSettings(); });
    connect(HENKAN, &QAction::triggered, this, [this] { OnConvert(); });
    connect(SETUMEI, &QAction::triggered, this,
            [this] { context_.platform.help.OpenIndex(kAddressHelpFile); });
}

void AddressBookWindow::PullBoxes()
{
    book_.numberText = Text1->text().toStdString();
    for (int i = 0; i < kAddressFieldCount; ++i)
        book_.fields.values[i] = fieldBoxes_[i]->text().toStdString();
}

void AddressBookWindow::PushBoxes()
{
    Text1->setText(QString::fromStdString(book_.numberText));
    for (int i = 0; i < kAddressFieldCount; ++i)
        fieldBoxes_[i]->setText(QString::fromStdString(book_.fields.values[i]));
}

template <typename Action>
void AddressBookWindow::Run(Action action)
{
    const std::int32_t before = book_.CurrentRecordNo();
    PullBoxes();
    action();
    PushBoxes();
    // What an action writes is the record current before or after it.
    if (table_) table_->RecordsWritten({before, book_.CurrentRecordNo()});
}

template <typename Action>
bool AddressBookWindow::RunLeaving(Action action)
{
    bool left = false;
    Run([&] {
        left = book_.LeaveShownRecord();
        if (left) action();
    });
    return left;
}

void AddressBookWindow::ShowFormatName()
{
    const PrintSettings& print = context_.state.print;
    const int format = print.CurrentFormat;
    const bool valid = format >= 0 && format < PrintSettings::kFormats;
    Text14->setText(
        QString::fromStdString(valid ? print.SingleSheetFormats[format].FormatName : std::string()));
}

bool AddressBookWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsEnterPress(event)) return QWidget::eventFilter(watched, event);
    if (watched == Text1) {
        bool focusMoves = false;
        if (!Text1->text().isEmpty()) RunLeaving([&] { focusMoves = book_.Jump(); });
        if (focusMoves) Command1->setFocus();
        return true;
    }
    for (size_t i = 0; i + 1 < enterChain_.size(); ++i) {
        if (watched != enterChain_[i]) continue;
        if (enterChain_[i + 1])
            enterChain_[i + 1]->setFocus();
        else
            Command3->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AddressBookWindow::OnSearch()
{
    BatchProgress progress(this, QString::fromUtf8("住所録検索"), false);
    RunLeaving([&] {
        // The found record is on screen while the user decides whether to search on.
        book_.Search(progress.Function([this](std::int64_t n) { Text1->setText(QString::number(n)); }),
                     [this] { PushBoxes(); });
    });
}

QLineEdit* AddressBookWindow::SelectedClipboardBox() const
{
    for (const AddressField field : kClipboardFields)
        if (!Box(field)->selectedText().isEmpty()) return Box(field);
    return nullptr;
}

void AddressBookWindow::OnCopy(bool cut)
{
    QLineEdit* box = SelectedClipboardBox();
    if (!box) return;
    Clipboard& clipboard = context_.platform.clipboard;
    clipboard.Clear();
    clipboard.SetText(box->selectedText().toStdString());
    if (cut) box->del();
}

void AddressBookWindow::OnPaste(int index)
{
    QLineEdit* box = Box(kClipboardFields[static_cast<size_t>(index)]);
    box->insert(QString::fromStdString(ReplaceLineBreaks(context_.platform.clipboard.Text(), " ")));
    ApplyByteLimit(box);
}

void AddressBookWindow::OnConvert()
{
    // Its batch jobs put other records into the boxes.
    if (!RunLeaving([] {})) return;
    RunModal(new AddressConversionWindow(context_, *this, this));
    if (table_) table_->Reload();
}

void AddressBookWindow::OnEnd()
{
    if (!RunLeaving([] {})) return;
    leaving_ = true;
    FlushLabels(context_);
    close();
    leaving_ = false;
}

void AddressBookWindow::closeEvent(QCloseEvent* event)
{
    if (!leaving_ && !RunLeaving([] {})) {
        event->ignore();
        return;
    }
    if (table_) table_->close();
    book_.End();
    QWidget::closeEvent(event);
}

void AddressBookWindow::OnPrint()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Run([this] { PrintShownSheets(book_); });
    QApplication::restoreOverrideCursor();
}

void AddressBookWindow::OnNewYearCard()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Run([this] { PrintNewYearCard(book_); });
    QApplication::restoreOverrideCursor();
}

void AddressBookWindow::OnLabel()
{
    Run([this] { AddShownLabel(book_); });
}

void AddressBookWindow::OnSenderLabels()
{
    Run([this] { PrintSenderLabels(book_); });
}

void AddressBookWindow::OnList()
{
    // A record picked from the list, or the labels printed from it, replace the boxes.
    RunLeaving([this] { RunModal(new AddressListSelectionWindow(context_, *this, this)); });
}

void AddressBookWindow::OnSettings()
{
    auto* settings = new PrintSettingsWindow(context_, this);
    connect(settings, &PrintSettingsWindow::formatShown, this,
            [this](const QString& name) { Text14->setText(name); });
    RunModal(settings);
    ShowFormatName();
    // A changed paper width takes effect with the next label unless a row is half filled.
    if (context_.state.labels.LabelsWaiting == 0) ResetLabelBuffers(context_);
}

AddressTableWindow* AddressBookWindow::OpenAddressTable()
{
    if (!table_) {
        table_ = new AddressTableWindow(context_, *this);
        table_->setAttribute(Qt::WA_DeleteOnClose);
    }
    BringForward(table_);
    return table_;
}

void AddressBookWindow::ShowRecordFromTable(std::int32_t number)
{
    Run([&] { book_.ShowStoredRecord(number); });
    BringForward(this);
}

void AddressBookWindow::RecordsMarked(const std::vector<std::int32_t>& records)
{
    const std::int32_t current = book_.CurrentRecordNo();
    if (book_.BoxesShowCurrent() && std::find(records.begin(), records.end(), current) != records.end())
        Text11->setText("1");
}
