#include "windows/address_list_selection_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "address/address_printing.h"
#include "windows/address_book_window.h"
#include "windows/address_list_window.h"
#include "windows/batch_progress.h"
#include "windows/enter_key.h"
#include "windows/new_button.h"
#include "windows/qt_glue.h"
#include "windows/window_behaviour.h"
#include "windows/window_lifetime.h"

namespace {

constexpr int kRowHeight = 420;

QString Number(std::int64_t n)
{
    return QString::number(n);
}

}  // namespace

AddressListSelectionWindow::AddressListSelectionWindow(Context& context, AddressBookWindow& book,
                                                       QWidget* parent)
    : QDialog(parent), context_(context), bookWindow_(book)
{
    setObjectName("TOMOKA12");
    setWindowTitle(QString::fromUtf8("住所一覧"));
    setFixedSize(Twips(6600), Twips(4500));
    BuildControls();
}

void AddressListSelectionWindow::BuildControls()
{
    const auto label = [this](const char* text, const QRect& geometry) {
        auto* caption = new QLabel(QString::fromUtf8(text), this);
        caption->setGeometry(geometry);
    };
    const auto box = [this](const char* name, const QRect& geometry) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setGeometry(geometry);
        return edit;
    };

    label("絞り込み条件", TwipsRect(120, 60, 2400, 300));
    struct Row {
        const char* name;
        const char* caption;
        const char* note;
    };
    const Row rows[] = {
        {"Text1", "ｽﾀｰﾄID", nullptr},        {"Text2", "ｴﾝﾄﾞID", nullptr},
        {"Text3", "郵便番号", "(前方一致)"}, {"Text4", "住所", "(どこでも)"},
        {"Text5", "氏名 ", "(どこでも)"},    {"Text6", "電話番号", "(どこでも)"},
    };
    for (int i = 0; i < 6; ++i) {
        const int top = 420 + i * kRowHeight;
        label(rows[i].caption, TwipsRect(120, top, 1100, 330));
        conditionBoxes_[static_cast<size_t>(i)] = box(rows[i].name, TwipsRect(1260, top, 2400, 330));
        if (rows[i].note) label(rows[i].note, TwipsRect(3720, top, 1200, 330));
        conditionBoxes_[static_cast<size_t>(i)]->installEventFilter(this);
    }
    Text1 = conditionBoxes_[0];
    Text2 = conditionBoxes_[1];
    Text3 = conditionBoxes_[2];
    Text4 = conditionBoxes_[3];
    Text5 = conditionBoxes_[4];
    Text6 = conditionBoxes_[5];

    label("ﾚｺｰﾄﾞ番号", TwipsRect(5000, 420, 1400, 300));
    Text7 = box("Text7", TwipsRect(5000, 740, 1400, 330));
    label("ﾋｯﾄ件数", TwipsRect(5000, 1260, 1400, 300));
    Text8 = box("Text8", TwipsRect(5000, 1580, 1400, 330));
    Text7->setReadOnly(true);
    Text8->setReadOnly(true);

    const int buttonsTop = 420 + 6 * kRowHeight + 120;
    Command1 = NewButton(this, "Command1", "表示開始", TwipsRect(120, buttonsTop, 1800, 420));
    Command3 = NewButton(this, "Command3", "ﾗﾍﾞﾙ印刷 ", TwipsRect(2040, buttonsTop, 1800, 420));
    Command2 = NewButton(this, "Command2", "終了", TwipsRect(3960, buttonsTop, 1800, 420));
    connect(Command1, &QPushButton::clicked, this, [this] { ShowList(); });
    connect(Command3, &QPushButton::clicked, this, [this] { PrintLabels(); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    CloseOnEscape(this, Command2);
}

bool AddressListSelectionWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsEnterPress(event)) return QDialog::eventFilter(watched, event);
    for (size_t i = 0; i < conditionBoxes_.size(); ++i) {
        if (watched != conditionBoxes_[i]) continue;
        // An empty end ID takes the start ID, so one ID selects exactly that ID.
        if (watched == Text2 && Text2->text().isEmpty()) Text2->setText(Text1->text());
        if (i + 1 < conditionBoxes_.size())
            conditionBoxes_[i + 1]->setFocus();
        else
            Command1->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

SelectionConditions AddressListSelectionWindow::Conditions() const
{
    const auto text = [](const QLineEdit* box) { return box->text().toStdString(); };
    return SelectionConditions::FromTexts(text(Text1), text(Text2), text(Text3), text(Text4), text(Text5),
                                          text(Text6));
}

ScanProgress AddressListSelectionWindow::Progress(const ProgressFunction& shown)
{
    return [this, shown](std::int32_t recordNo, int hits) {
        Text8->setText(Number(hits));
        return shown(recordNo);
    };
}

void AddressListSelectionWindow::ShowList()
{
    std::int32_t& current = context_.state.CurrentRecordNo;
    current = 0;
    for (;;) {
        ListPage page;
        {
            const KeepOpen keep(this);
            const PrinterHold hold(context_.platform.printer);
            BatchProgress progress(this, QString::fromUtf8("住所一覧"), false);
            page = FillBookListPage(
                bookWindow_.Book(), Conditions(),
                Progress(progress.Function([this](std::int64_t n) { Text7->setText(Number(n)); })));
        }
        Text7->setText(Number(current));
        Text8->setText(Number(static_cast<std::int64_t>(page.lines.size())));
        PageRequest request = PageRequest::None;
        RunModal(new AddressListWindow(context_, bookWindow_, page, this),
                 [&request](AddressListWindow& list) { request = list.Request(); });
        if (request == PageRequest::Previous && HasPreviousPage(current)) {
            current -= kPreviousPageStep;
            continue;
        }
        if (request == PageRequest::Next && HasNextPage(current, bookWindow_.Book().File().RecordCount()))
            continue;
        break;
    }
    accept();
}

void AddressListSelectionWindow::PrintLabels()
{
    bool printed = false;
    {
        // The progress display runs the event loop; the sheets of this scan stay one output.
        const KeepOpen keep(this);
        const PrinterHold hold(context_.platform.printer);
        BatchProgress progress(this, QString::fromUtf8("ラベル印刷"), true);
        printed = PrintMatchingLabels(
            bookWindow_.Book(), Conditions(),
            Progress(progress.Function([this](std::int64_t n) { Text7->setText(Number(n)); })));
    }
    if (!printed) return;
    bookWindow_.PushBoxes();
    Text7->setText(Number(context_.state.CurrentRecordNo));
    accept();
}
