#include "address/address_table.h"

#include <algorithm>
#include <cstring>

#include "address/kana_order.h"
#include "address/record_blocks.h"

namespace {

AddressField FieldOf(TableColumn column)
{
    switch (column) {
        case TableColumn::Id:
            return AddressField::Id;
        case TableColumn::Name:
            return AddressField::Name;
        case TableColumn::Furigana:
            return AddressField::Furigana;
        case TableColumn::PostalCode:
            return AddressField::PostalCode;
        case TableColumn::Address:
            return AddressField::Address;
        case TableColumn::CardMark1:
            return AddressField::CardMark1;
        case TableColumn::CardMark2:
            return AddressField::CardMark2;
        case TableColumn::CardMark3:
            return AddressField::CardMark3;
        case TableColumn::Birthday:
            return AddressField::Birthday;
        case TableColumn::Phone1:
            return AddressField::Phone1;
        case TableColumn::Phone2:
        case TableColumn::Number:
            break;
    }
    return AddressField::Phone2;
}

std::uint64_t PrefixOf(std::string_view key)
{
    std::uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

}  // namespace

std::string_view CellBytes(std::string_view record, TableColumn column, std::string& joinedStore)
{
    if (column == TableColumn::Number) return {};
    ContinuedValueStore joined;
    const RawFieldViews views = RawFieldsOf(record, joined);
    const std::string_view cell = views[static_cast<int>(FieldOf(column))];
    // A continued value lies in joined, which ends here: the caller keeps a copy.
    for (const std::string& value : joined)
        if (!value.empty() && cell.data() >= value.data() && cell.data() < value.data() + value.size()) {
            joinedStore.assign(cell);
            return joinedStore;
        }
    return cell;
}

AddressTable::Row AddressTable::MakeRow(std::int32_t record, std::string_view bytes)
{
    Row row{0, static_cast<std::uint32_t>(keys_.size()), 0, record};
    if (column_ == TableColumn::Number) return row;
    std::string joined;
    const std::string_view cell = CellBytes(bytes, column_, joined);
    if (column_ == TableColumn::Furigana) {
        const std::string key = KanaSortKey(cell);
        keys_.append(key);
    } else if (cell.empty()) {
        keys_.push_back('\xFF');  // empty cells after the others
    } else {
        keys_.append(cell);
    }
    row.keyLength = static_cast<std::uint32_t>(keys_.size() - row.keyAt);
    row.prefix = PrefixOf(std::string_view(keys_).substr(row.keyAt, row.keyLength));
    return row;
}

bool AddressTable::Less(const Row& a, const Row& b) const
{
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (a.keyLength > 8 || b.keyLength > 8) {
        const int order = std::string_view(keys_)
                              .substr(a.keyAt, a.keyLength)
                              .compare(std::string_view(keys_).substr(b.keyAt, b.keyLength));
        if (order != 0) return order < 0;
    } else if (a.keyLength != b.keyLength) {
        return a.keyLength < b.keyLength;
    }
    return a.record < b.record;
}

bool AddressTable::Read(const AddressFile& file, const ProgressFunction& progress)
{
    rows_.clear();
    keys_.clear();
    ProgressThrottle report(progress);
    RecordBlocks blocks(file, 1);
    while (blocks.Next()) {
        for (int i = 0; i < blocks.Count(); ++i) {
            const std::string_view record = blocks.Record(i);
            if (filter_.Accepts(record))
                rows_.push_back(MakeRow(static_cast<std::int32_t>(blocks.First() + i), record));
        }
        if (!report(blocks.First() + blocks.Count() - 1)) return false;
    }
    return !blocks.Failed();
}

void AddressTable::Order()
{
    if (column_ != TableColumn::Number)
        std::sort(rows_.begin(), rows_.end(), [this](const Row& a, const Row& b) { return Less(a, b); });
    if (descending_) std::reverse(rows_.begin(), rows_.end());
}

bool AddressTable::Load(const AddressFile& file, const TableFilter& filter, const ProgressFunction& progress)
{
    filter_ = filter;
    const bool whole = Read(file, progress);
    Order();
    return whole;
}

bool AddressTable::Sort(const AddressFile& file, TableColumn column, bool descending,
                        const ProgressFunction& progress)
{
    column_ = column;
    descending_ = descending;
    const bool whole = Read(file, progress);
    Order();
    return whole;
}

int AddressTable::RowOf(std::int32_t record) const
{
    const auto it =
        std::find_if(rows_.begin(), rows_.end(), [record](const Row& row) { return row.record == record; });
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

int AddressTable::Remove(std::int32_t n)
{
    const int row = RowOf(n);
    if (row >= 0) rows_.erase(rows_.begin() + row);
    return row;
}

int AddressTable::Insert(const AddressFile& file, std::int32_t n)
{
    const std::optional<AddressRecord> record = file.ReadRecord(n);
    if (!record) return -1;
    const std::string_view bytes(record->data(), record->size());
    if (!filter_.Accepts(bytes)) return -1;
    // A replaced key stays in keys_ unused: a few bytes for each record written while the
    // table is open.
    const Row row = MakeRow(n, bytes);
    const auto place = descending_
                           ? std::lower_bound(rows_.begin(), rows_.end(), row,
                                              [this](const Row& a, const Row& b) { return Less(b, a); })
                           : std::lower_bound(rows_.begin(), rows_.end(), row,
                                              [this](const Row& a, const Row& b) { return Less(a, b); });
    const int at = static_cast<int>(place - rows_.begin());
    rows_.insert(place, row);
    return at;
}
