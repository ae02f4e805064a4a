#include "address/address_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>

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

std::string_view WithoutBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Where a field lies in a record: its slot and, for the postal code and the reading, its
// continuation in the tail (width 0 for none).
struct FieldPlace {
    FieldSlot slot;
    FieldSlot more{AddressField::Id, 0, 0};
};

FieldPlace PlaceOf(AddressField field)
{
    FieldPlace place{FieldSlots()[0]};
    for (const FieldSlot& slot : FieldSlots())
        if (slot.field == field) place.slot = slot;
    for (const FieldSlot& more : ContinuationSlots())
        if (more.field == field) place.more = more;
    return place;
}

// The places of the fields, looked up once.
const FieldPlace& PlaceOfField(AddressField field)
{
    static const std::array<FieldPlace, kAddressFieldCount> places = [] {
        std::array<FieldPlace, kAddressFieldCount> all{};
        for (int i = 0; i < kAddressFieldCount; ++i)
            all[static_cast<size_t>(i)] = PlaceOf(static_cast<AddressField>(i));
        return all;
    }();
    return places[static_cast<size_t>(field)];
}

// One field's value without the blanks around it, joined with its continuation in the
// record's tail when it has one (then held in joined); only that field is looked at.
std::string_view SlotValue(std::string_view record, AddressField field, std::string& joined)
{
    const FieldPlace& place = PlaceOfField(field);
    const std::string_view value =
        record.substr(static_cast<size_t>(place.slot.offset), static_cast<size_t>(place.slot.width));
    if (place.more.width > 0) {
        std::string_view tail =
            record.substr(static_cast<size_t>(place.more.offset), static_cast<size_t>(place.more.width));
        while (!tail.empty() && tail.back() == ' ') tail.remove_suffix(1);
        if (!tail.empty()) {
            joined.assign(value);
            joined.append(tail);
            return WithoutBlanks(joined);
        }
    }
    return WithoutBlanks(value);
}

}  // namespace

std::string_view CellBytes(std::string_view record, TableColumn column, std::string& joinedStore)
{
    return column == TableColumn::Number ? std::string_view()
                                         : SlotValue(record, FieldOf(column), joinedStore);
}

AddressTable::Row AddressTable::MakeRow(TableColumn column, std::string& keys, std::int32_t record,
                                        std::string_view bytes)
{
    Row row{0, keys.size(), 0, record};
    if (column == TableColumn::Number) return row;
    std::string joined;
    const std::string_view cell = SlotValue(bytes, FieldOf(column), joined);
    if (column == TableColumn::Furigana)
        AppendKanaSortKey(cell, keys);
    else if (cell.empty())
        keys.push_back('\xFF');  // empty cells after the others
    else
        keys.append(cell);
    row.keyLength = static_cast<std::uint32_t>(keys.size() - row.keyAt);
    row.prefix = PrefixOf(std::string_view(keys).substr(row.keyAt, row.keyLength));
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

void AddressTable::ReadPart(const AddressFile& file, std::int64_t first, std::int64_t last, Part& part) const
{
    // Room for every record of the part: most pass the usual filters.
    const std::int64_t records = std::min<std::int64_t>(last, file.RecordCount()) - first + 1;
    if (records > 0) {
        part.rows.reserve(static_cast<size_t>(records));
        part.keys.reserve(static_cast<size_t>(records) * kKeyBytesUsual);
    }
    RecordBlocks blocks(file, first);
    while (blocks.First() + blocks.Count() <= last && blocks.Next()) {
        const int count = static_cast<int>(std::min<std::int64_t>(blocks.Count(), last - blocks.First() + 1));
        for (int i = 0; i < count; ++i) {
            const std::string_view record = blocks.Record(i);
            if (filter_.Accepts(record))
                part.rows.push_back(
                    MakeRow(column_, part.keys, static_cast<std::int32_t>(blocks.First() + i), record));
        }
    }
    part.failed = blocks.Failed();
}

bool AddressTable::Read(const AddressFile& file)
{
    rows_.clear();
    keys_.clear();
    // A large file is read in parts side by side, each into rows and keys of its own.
    const std::int64_t count = std::max<std::int64_t>(file.RecordCount(), 0);
    const auto threads =
        static_cast<int>(std::clamp<std::int64_t>(count / kRecordsPerThread, 1, kMostThreads));
    std::vector<Part> parts(static_cast<size_t>(threads));
    {
        std::vector<std::jthread> workers;
        for (int t = 0; t < threads; ++t) {
            const std::int64_t first = 1 + count * t / threads;
            // The last part reads on to the end, where a record cut short is found.
            const std::int64_t last = t + 1 == threads ? INT64_MAX : count * (t + 1) / threads;
            workers.emplace_back([this, &file, first, last, &part = parts[static_cast<size_t>(t)]] {
                ReadPart(file, first, last, part);
            });
        }
    }
    size_t rows = 0, keys = 0;
    for (const Part& part : parts) {
        rows += part.rows.size();
        keys += part.keys.size();
    }
    rows_.reserve(rows);
    keys_.reserve(keys);
    for (Part& part : parts) {
        const std::uint64_t base = keys_.size();
        keys_ += part.keys;
        for (Row& row : part.rows) row.keyAt += base;
        rows_.insert(rows_.end(), part.rows.begin(), part.rows.end());
        // What follows a failed read is not shown.
        if (part.failed) return false;
    }
    return true;
}

void AddressTable::Order()
{
    if (column_ != TableColumn::Number) {
        const auto less = [this](const Row& a, const Row& b) { return Less(a, b); };
        // Sorted in pieces side by side, then merged pairwise.
        const size_t pieces = std::clamp<size_t>(rows_.size() / kRecordsPerThread, 1, kMostThreads);
        std::vector<size_t> bounds;
        for (size_t p = 0; p <= pieces; ++p) bounds.push_back(rows_.size() * p / pieces);
        {
            std::vector<std::jthread> workers;
            for (size_t p = 0; p < pieces; ++p)
                workers.emplace_back(
                    [&, p] { std::sort(rows_.begin() + bounds[p], rows_.begin() + bounds[p + 1], less); });
        }
        for (size_t width = 1; width < pieces; width *= 2) {
            std::vector<std::jthread> workers;
            for (size_t p = 0; p + width < pieces; p += 2 * width) {
                const size_t end = bounds[std::min(p + 2 * width, pieces)];
                workers.emplace_back([&, p, width, end] {
                    std::inplace_merge(rows_.begin() + bounds[p], rows_.begin() + bounds[p + width],
                                       rows_.begin() + end, less);
                });
            }
        }
    }
    if (descending_) std::reverse(rows_.begin(), rows_.end());
}

bool AddressTable::Load(const AddressFile& file, const TableFilter& filter)
{
    filter_ = filter;
    const bool whole = Read(file);
    Order();
    return whole;
}

bool AddressTable::Sort(const AddressFile& file, TableColumn column, bool descending)
{
    column_ = column;
    descending_ = descending;
    const bool whole = Read(file);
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
    const Row row = MakeRow(column_, keys_, n, bytes);
    const auto place = descending_
                           ? std::lower_bound(rows_.begin(), rows_.end(), row,
                                              [this](const Row& a, const Row& b) { return Less(b, a); })
                           : std::lower_bound(rows_.begin(), rows_.end(), row,
                                              [this](const Row& a, const Row& b) { return Less(a, b); });
    const int at = static_cast<int>(place - rows_.begin());
    rows_.insert(place, row);
    return at;
}
