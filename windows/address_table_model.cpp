#include "windows/address_table_model.h"

#include "core/cp932.h"

namespace {

// Decoded records kept for repaints; more than a few screens are read again.
constexpr size_t kMostShown = 2000;

const char* const kHeaders[kTableColumnCount] = {"番号",  "ID",    "氏名",  "ふりがな", "郵便番号", "住所",
                                                 "賀状1", "賀状2", "賀状3", "誕生日",   "電話1",    "電話2"};

}  // namespace

AddressTableModel::AddressTableModel(const AddressFile& file, QObject* parent)
    : QAbstractTableModel(parent), file_(file)
{
}

bool AddressTableModel::Load(const TableFilter& filter)
{
    beginResetModel();
    shown_.clear();
    const bool whole = table_.Load(file_, filter);
    endResetModel();
    return whole;
}

void AddressTableModel::sort(int column, Qt::SortOrder order)
{
    const auto sortColumn = static_cast<TableColumn>(std::clamp(column, 0, kTableColumnCount - 1));
    const bool descending = order == Qt::DescendingOrder;
    if (sortColumn == table_.SortColumn() && descending == table_.Descending()) return;
    emit layoutAboutToBeChanged();
    table_.Sort(file_, sortColumn, descending);
    emit layoutChanged();
}

void AddressTableModel::RecordWritten(std::int32_t n)
{
    shown_.erase(n);
    if (const int row = table_.RowOf(n); row >= 0) {
        beginRemoveRows({}, row, row);
        table_.Remove(n);
        endRemoveRows();
    }
    // Only Insert can tell where the row goes: the view is told right after, before it can
    // ask for anything.
    const int at = table_.Insert(file_, n);
    if (at < 0) return;
    beginInsertRows({}, at, at);
    endInsertRows();
}

int AddressTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.RowCount();
}

int AddressTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kTableColumnCount;
}

const AddressTableModel::Cells& AddressTableModel::CellsOf(std::int32_t record) const
{
    if (const auto it = shown_.find(record); it != shown_.end()) return it->second;
    if (shown_.size() >= kMostShown) shown_.clear();
    Cells& cells = shown_[record];
    cells[0] = QString::number(record);
    const std::optional<AddressRecord> bytes = file_.ReadRecord(record);
    if (!bytes) return cells;
    const std::string_view view(bytes->data(), bytes->size());
    std::string joined;
    for (int column = 1; column < kTableColumnCount; ++column)
        cells[static_cast<size_t>(column)] =
            QString::fromStdString(DecodeCp932(CellBytes(view, static_cast<TableColumn>(column), joined)));
    return cells;
}

QVariant AddressTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= table_.RowCount()) return {};
    if (role == Qt::TextAlignmentRole && index.column() == 0)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    return CellsOf(table_.RecordAt(index.row()))[static_cast<size_t>(index.column())];
}

QVariant AddressTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= kTableColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kHeaders[section]);
}
