#include "windows/csv_layout_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The choices above each column: not used, then the fields in the record's order.
const char* const kFieldChoices[] = {"使わない", "ID",    "誕生日", "氏名",  "電話1", "電話2",
                                     "郵便番号", "住所",  "備考1",  "備考2", "備考3", "備考4",
                                     "ふりがな", "賀状1", "賀状2",  "賀状3"};
static_assert(std::size(kFieldChoices) == kAddressFieldCount + 1);

}  // namespace

CsvLayoutDialog::CsvLayoutDialog(const CsvPreview& preview, const CsvLayout& guess, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("CsvLayoutDialog");
    setWindowTitle(QString::fromUtf8("CSVの列の割り当て"));
    auto* explanation = new QLabel(
        QString::fromUtf8("このファイルは住所録の形式ではありません。各列をどの欄に入れるか選んでください。"),
        this);
    explanation->setWordWrap(true);
    header_ = new QCheckBox(QString::fromUtf8("1行目は見出し(読み込まない)"), this);
    header_->setObjectName("HeaderCheck");
    header_->setChecked(guess.header);

    const int columns = static_cast<int>(preview.columns);
    table_ = new QTableWidget(static_cast<int>(preview.rows.size()) + 1, columns, this);
    table_->setObjectName("PreviewTable");
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setVisible(false);
    QStringList rowNames{QString::fromUtf8("欄")};
    for (size_t r = 0; r < preview.rows.size(); ++r) rowNames << QString::number(r + 1);
    table_->setVerticalHeaderLabels(rowNames);
    for (int c = 0; c < columns; ++c) {
        auto* choice = new QComboBox(table_);
        choice->setObjectName("FieldChoice");
        choice->setProperty("index", c);
        for (const char* name : kFieldChoices) choice->addItem(QString::fromUtf8(name));
        const int field =
            c < static_cast<int>(guess.fieldOfColumn.size()) ? guess.fieldOfColumn[c] : kUnusedColumn;
        choice->setCurrentIndex(field + 1);
        table_->setCellWidget(0, c, choice);
        fields_.push_back(choice);
    }
    for (size_t r = 0; r < preview.rows.size(); ++r)
        for (size_t c = 0; c < preview.rows[r].size(); ++c)
            table_->setItem(static_cast<int>(r) + 1, static_cast<int>(c),
                            new QTableWidgetItem(QString::fromStdString(preview.rows[r][c])));
    table_->resizeColumnsToContents();
    ShowHeaderRow();
    connect(header_, &QCheckBox::toggled, this, &CsvLayoutDialog::ShowHeaderRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("LayoutButtons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(header_);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    resize(720, 360);
}

void CsvLayoutDialog::ShowHeaderRow()
{
    // The header row is shown greyed when it is not read.
    if (table_->rowCount() < 2) return;
    const QColor colour = header_->isChecked() ? palette().color(QPalette::Disabled, QPalette::Text)
                                               : palette().color(QPalette::Active, QPalette::Text);
    for (int c = 0; c < table_->columnCount(); ++c)
        if (QTableWidgetItem* item = table_->item(1, c)) item->setForeground(colour);
}

CsvLayout CsvLayoutDialog::Layout() const
{
    CsvLayout layout;
    layout.header = header_->isChecked();
    for (const QComboBox* choice : fields_) layout.fieldOfColumn.push_back(choice->currentIndex() - 1);
    return layout;
}

std::optional<CsvLayout> CsvLayoutDialog::Ask(const CsvPreview& preview, const CsvLayout& guess,
                                              QWidget* parent)
{
    CsvLayoutDialog dialog(preview, guess, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Layout();
}
