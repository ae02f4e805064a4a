#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "address/address_file.h"
#include "address/table_filter.h"

// The columns of the address table, left to right.
enum class TableColumn {
    Number,
    Id,
    Name,
    Furigana,
    PostalCode,
    Address,
    CardMark1,
    CardMark2,
    CardMark3,
    Birthday,
    Phone1,
    Phone2,
};
inline constexpr int kTableColumnCount = 12;

// The rows of the address table: the record numbers of the live records that pass a filter,
// in the order of one column. It holds no record, only each row's record number and the key
// of its sort column; the cells are read from the file as they are shown. Readings are
// ordered as an index orders kana (KanaSortKey), the other texts by their CP932 bytes, the
// record number by value; rows with equal keys stay in record order.
class AddressTable {
public:
    // Reads the whole file once, in blocks (a large file in parts side by side); false when a
    // read failed (the rows then hold what was read before it).
    bool Load(const AddressFile& file, const TableFilter& filter);
    // Orders the rows by another column: reads the file again for the keys.
    bool Sort(const AddressFile& file, TableColumn column, bool descending);

    TableColumn SortColumn() const { return column_; }
    bool Descending() const { return descending_; }
    const TableFilter& Filter() const { return filter_; }

    int RowCount() const { return static_cast<int>(rows_.size()); }
    std::int32_t RecordAt(int row) const { return rows_[static_cast<size_t>(row)].record; }
    // The row that shows the record, or -1.
    int RowOf(std::int32_t record) const;

    // Record n was written (or appended, or deleted): Remove takes its row out (returning
    // where it was, or -1), Insert puts it back in the place of its new key when it still
    // passes the filter (returning where, or -1).
    int Remove(std::int32_t n);
    int Insert(const AddressFile& file, std::int32_t n);

private:
    struct Row {
        std::uint64_t prefix;  // the key's first eight bytes, big-endian
        std::uint64_t key;     // where the key lies: its string of keys_ (high bits), its offset
        std::uint32_t keyLength;
        std::int32_t record;
    };
    // A file this large is read and sorted by one thread; larger ones by up to kMostThreads,
    // each reading and sorting one part of the file into a range of rows_ and a string of
    // keys_ of its own, before the parts are merged.
    static constexpr std::int64_t kRecordsPerThread = 65536;
    static constexpr std::int64_t kMostThreads = 4;
    static constexpr size_t kKeyBytesUsual = 24;  // a reading's key, room reserved for it
    static constexpr int kKeyStringShift = 48;
    static Row MakeRow(TableColumn column, std::string& keys, std::uint64_t keyString, std::int32_t record,
                       std::string_view bytes);
    std::string_view KeyOf(const Row& row) const;
    bool Less(const Row& a, const Row& b) const;
    // Reads records first to last into rows_ from row at on and sorts them; returns how many
    // rows it made and false when a read failed.
    bool ReadPart(const AddressFile& file, std::int64_t first, std::int64_t last, size_t at, size_t& made,
                  std::uint64_t keyString);
    bool Read(const AddressFile& file);

    TableFilter filter_;
    TableColumn column_ = TableColumn::Furigana;
    bool descending_ = false;
    std::vector<Row> rows_;
    // The rows' sort keys: a string for each part read, and a last one for rows inserted since.
    std::vector<std::string> keys_;
};

// The record's cell of a column as stored: CP932, without the blanks around it (the postal
// code and the reading with their continuation); the number column gives "".
std::string_view CellBytes(std::string_view record, TableColumn column, std::string& joinedStore);
