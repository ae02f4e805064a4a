#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <unordered_map>

#include "address/address_table.h"

// The address table's rows for a QTableView: the row order and filter live in AddressTable,
// and each cell is read from the open address file when the view shows it (a few hundred
// records are kept decoded for repaints), so a file of a million records opens at once.
class AddressTableModel : public QAbstractTableModel {
public:
    explicit AddressTableModel(const AddressFile& file, QObject* parent = nullptr);

    // Reads the file again with a new filter; false when a read failed.
    bool Load(const TableFilter& filter);
    // The record was written: its row is updated, moved, taken out or added.
    void RecordWritten(std::int32_t n);

    const AddressTable& Table() const { return table_; }
    std::int32_t RecordAt(int row) const { return table_.RecordAt(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    using Cells = std::array<QString, kTableColumnCount>;
    const Cells& CellsOf(std::int32_t record) const;

    const AddressFile& file_;
    AddressTable table_;
    mutable std::unordered_map<std::int32_t, Cells> shown_;
};
