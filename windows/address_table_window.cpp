#include "windows/address_table_window.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "address/card_run.h"
#include "printing/millimetre_labels.h"
#include "windows/address_book_window.h"
#include "windows/address_table_model.h"
#include "windows/batch_progress.h"
#include "windows/new_button.h"
#include "windows/qt_glue.h"
#include "windows/window_behaviour.h"

namespace {

const char* const kTitle = "賀状印刷";

// The tests a card-mark box offers, in the order of MarkTest::Kind.
const char* const kMarkTests[] = {"問わない", "空欄", "空欄でない", "＝", "≠"};

}  // namespace

AddressTableWindow::AddressTableWindow(Context& context, AddressBookWindow& book)
    : QWidget(&book, Qt::Window),
      context_(context),
      book_(book),
      model_(new AddressTableModel(book.Book().File(), this))
{
    setObjectName("AddressTable");
    setWindowTitle(QString::fromUtf8("住所一覧表"));
    BuildControls();
    ApplyFilter();
    resize(1000, 600);
}

void AddressTableWindow::BuildControls()
{
    filterText_ = Named(new QLineEdit(this), "FilterText");
    filterText_->setPlaceholderText(QString::fromUtf8("氏名・住所・電話などの一部"));
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QString::fromUtf8("絞り込み"), this));
    filters->addWidget(filterText_, 2);
    for (int i = 0; i < 3; ++i) {
        QComboBox* test = Named(new QComboBox(this), "MarkTest", i);
        for (const char* caption : kMarkTests) test->addItem(QString::fromUtf8(caption));
        QLineEdit* value = Named(new QLineEdit(this), "MarkValue", i);
        value->setMaximumWidth(40);
        value->setEnabled(false);
        markTests_[static_cast<size_t>(i)] = test;
        markValues_[static_cast<size_t>(i)] = value;
        filters->addWidget(new QLabel(QString::fromUtf8("賀状") + QString::number(i + 1), this));
        filters->addWidget(test);
        filters->addWidget(value);
        connect(test, &QComboBox::currentIndexChanged, this, [this, value](int kind) {
            value->setEnabled(kind >= static_cast<int>(MarkTest::Kind::Is));
            ApplyFilter();
        });
        connect(value, &QLineEdit::returnPressed, this, [this] { ApplyFilter(); });
    }
    connect(filterText_, &QLineEdit::returnPressed, this, [this] { ApplyFilter(); });
    QPushButton* apply = NewButton(this, "ApplyFilter", "絞り込む");
    filters->addWidget(apply);
    connect(apply, &QPushButton::clicked, this, [this] { ApplyFilter(); });

    view_ = Named(new QTableView(this), "AddressTableView");
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    // Every row is as high as the font: the view need not measure a million rows.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
    view_->horizontalHeader()->setSortIndicator(static_cast<int>(TableColumn::Furigana), Qt::AscendingOrder);
    view_->setSortingEnabled(true);
    const int widths[kTableColumnCount] = {60, 30, 150, 130, 80, 300, 45, 45, 45, 70, 110, 110};
    for (int column = 0; column < kTableColumnCount; ++column) view_->setColumnWidth(column, widths[column]);
    connect(view_, &QTableView::doubleClicked, this, [this] { ShowChosenRecord(); });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ShowCounts(); });

    counts_ = Named(new QLabel(this), "RowCounts");
    labelsToo_ = Named(new QCheckBox(QString::fromUtf8("ラベルも印刷"), this), "LabelsToo");
    excludeHandMarks_ =
        Named(new QCheckBox(QString::fromUtf8("賀状1に手書きの印（1以外）がある人は除く"), this),
              "ExcludeHandMarks");
    excludeHandMarks_->setChecked(true);
    cardRun_ = NewButton(this, "CardRunButton", kTitle);
    showRecord_ = NewButton(this, "ShowRecordButton", "住所録に表示");
    close_ = NewButton(this, "CloseButton", "閉じる");
    connect(cardRun_, &QPushButton::clicked, this, [this] { OnCardRun(); });
    connect(showRecord_, &QPushButton::clicked, this, [this] { ShowChosenRecord(); });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    CloseOnEscape(this, close_);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(counts_, 1);
    bottom->addWidget(excludeHandMarks_);
    bottom->addWidget(labelsToo_);
    bottom->addWidget(cardRun_);
    bottom->addWidget(showRecord_);
    bottom->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(view_, 1);
    layout->addLayout(bottom);
}

void AddressTableWindow::ApplyFilter()
{
    std::array<MarkTest, 3> marks;
    for (size_t i = 0; i < 3; ++i) {
        marks[i].kind = static_cast<MarkTest::Kind>(markTests_[i]->currentIndex());
        marks[i].value = TextOf(markValues_[i]);
    }
    if (!model_->Load(TableFilter::FromTexts(TextOf(filterText_), marks)))
        context_.platform.dialogs.Tell("住所ﾌｧｲﾙが最後まで読めません。読めた所までを表示します。",
                                       "住所一覧表");
    ShowCounts();
}

void AddressTableWindow::Reload()
{
    ApplyFilter();
}

void AddressTableWindow::ShowCounts()
{
    // Counted by ranges: a million chosen rows are one range, not a million indexes.
    long long chosen = 0;
    for (const QItemSelectionRange& range : view_->selectionModel()->selection())
        chosen += range.height();
    counts_->setText(QString::number(model_->rowCount()) + QString::fromUtf8("件") +
                     (chosen > 0
                          ? QString::fromUtf8("（選択 ") + QString::number(chosen) + QString::fromUtf8("件）")
                          : QString()));
}

void AddressTableWindow::RecordsWritten(const std::vector<std::int32_t>& records)
{
    std::vector<std::int32_t> written = records;
    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    for (const std::int32_t n : written)
        if (n >= 1) model_->RecordWritten(n);
    ShowCounts();
}

std::vector<std::int32_t> AddressTableWindow::ChosenRecords() const
{
    // Ranges, not single indexes: choosing a million rows stays one range.
    std::vector<int> rows;
    for (const QItemSelectionRange& range : view_->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<std::int32_t> records;
    records.reserve(rows.size());
    for (const int row : rows) records.push_back(model_->RecordAt(row));
    return records;
}

void AddressTableWindow::ShowChosenRecord()
{
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid()) return;
    book_.ShowRecordFromTable(model_->RecordAt(current.row()));
}

std::vector<std::int32_t> AddressTableWindow::RecordsToPrint()
{
    std::vector<std::int32_t> records = ChosenRecords();
    if (!records.empty()) return records;
    const int rows = model_->rowCount();
    if (rows == 0) {
        context_.platform.dialogs.Tell("印刷する住所がありません。", kTitle);
        return {};
    }
    if (!context_.platform.dialogs.Confirm(
            "選んだ行がありません。表示している" + std::to_string(rows) + "件をすべて印刷しますか？", kTitle))
        return {};
    records.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) records.push_back(model_->RecordAt(row));
    return records;
}

void AddressTableWindow::OnCardRun()
{
    const std::vector<std::int32_t> chosen = RecordsToPrint();
    if (chosen.empty()) return;
    Dialogs& dialogs = context_.platform.dialogs;
    if (chosen.size() > kMostCardsInRun) {
        dialogs.Tell(
            "一度に印刷できるのは" + std::to_string(kMostCardsInRun) + "枚までです。選ぶ行を絞ってください。",
            kTitle);
        return;
    }
    AddressFile& file = book_.Book().File();
    const CardRunPlan plan = PlanCardRun(file, chosen, excludeHandMarks_->isChecked());
    if (!plan.skipped.empty()) {
        const std::string list = "印刷しない住所が" + std::to_string(plan.skipped.size()) + "件あります。\n" +
                                 SkippedText(plan.skipped);
        if (plan.records.empty()) {
            dialogs.Tell(list + "印刷できる住所がありません。", kTitle);
            return;
        }
        if (!dialogs.Confirm(list + "残りの" + std::to_string(plan.records.size()) + "件を印刷しますか？",
                             kTitle))
            return;
    }
    const bool labels = labelsToo_->isChecked();
    if (labels) AskUsedLabels(context_);
    TextPrinter& printer = context_.platform.printer;
    if (!printer.PreviewBeforePrinting("賀状印刷プレビュー", [&](TextPrinter& shown) {
            PrintCardPages(context_, shown, file, plan.records, labels);
        }))
        return;

    CardRunResult result;
    {
        BatchProgress progress(this, QString::fromUtf8(kTitle), true);
        progress.SetTotal(static_cast<std::int64_t>(plan.records.size()));
        result = PrintCardRun(context_, file, plan, labels, progress.Function());
    }
    RecordsWritten(result.marked);
    book_.RecordsMarked(result.marked);
    std::string said = "賀状を" + std::to_string(result.printed) + "枚印刷して、賀状の印を付けました";
    if (result.stopped)
        said = "途中で止めました。印刷した" + std::to_string(result.printed) + "枚に賀状の印を付けました";
    context_.SayWithEnding(said);
    if (result.unreadable > 0)
        dialogs.Tell(
            "住所ﾌｧｲﾙの" + std::to_string(result.unreadable) + "番が読めないので、そこで止めました。",
            kTitle);
    if (!result.markFailed.empty())
        dialogs.Tell(
            "印刷した" + std::to_string(result.markFailed.size()) + "件に賀状の印を書き込めませんでした。",
            kTitle);
}
