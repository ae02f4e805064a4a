/*
 * Builds and maintains the sorted rows of the address table. Load and Sort set the filter or the
 * column and then run Read, which has ReadPart scan stretches of the file on several threads,
 * filter the records, make a sort key for each and sort its own stretch; Read then closes the gaps
 * and merges the stretches. A row refers to its key by string number and offset, so the keys_
 * strings may grow but must not be reordered or shortened while rows exist. After one record is
 * written, Remove and then Insert update the rows without another full read.
 */
#include "address/address_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>

#include "address/kana_order.h"
#include "address/record_blocks.h"

namespace {

// Number has no field and would come out as Phone2, so MakeRow and CellBytes deal with that column
// before they call this.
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
    // The first byte lands in the highest position, so comparing two prefixes as numbers orders
    // them as comparing their bytes would; "AB" gives 0x4142000000000000. The unsigned cast
    // matters for CP932 bytes above 0x7F, which could otherwise sign-extend over the bytes already
    // packed.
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
    // The first call fills the table. Initialisation of a local static is thread-safe, which is
    // needed because the reading threads all come here through MakeRow.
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
    // Only the tail's trailing blanks are dropped: a leading one belongs to the value, which runs
    // on from the slot byte for byte. For the same reason the slot is joined at its full width and
    // trimmed only afterwards.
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

// The view points into record or into joinedStore, so it is good only while both stay unchanged.
std::string_view CellBytes(std::string_view record, TableColumn column, std::string& joinedStore)
{
    return column == TableColumn::Number ? std::string_view()
                                         : SlotValue(record, FieldOf(column), joinedStore);
}

AddressTable::Row AddressTable::MakeRow(TableColumn column, std::string& keys, std::uint64_t keyString,
                                        std::int32_t record, std::string_view bytes)
{
    // The offset is taken before the key is appended. An offset, unlike a pointer, stays right
    // when the string reallocates; string 2 at offset 100 is stored as 2 * 2^48 + 100.
    const size_t at = keys.size();
    Row row{0, (keyString << kKeyStringShift) | at, 0, record};
    // Prefix and length stay 0 for every row here, so Less falls through to the record number.
    if (column == TableColumn::Number) return row;
    std::string joined;
    const std::string_view cell = SlotValue(bytes, FieldOf(column), joined);
    if (column == TableColumn::Furigana)
        AppendKanaSortKey(cell, keys);
    else if (cell.empty())
        keys.push_back('\xFF');  // empty cells after the others
    else
        keys.append(cell);
    row.keyLength = static_cast<std::uint32_t>(keys.size() - at);
    row.prefix = PrefixOf(std::string_view(keys).substr(at, row.keyLength));
    return row;
}

std::string_view AddressTable::KeyOf(const Row& row) const
{
    const std::string& keys = keys_[static_cast<size_t>(row.key >> kKeyStringShift)];
    return std::string_view(keys).substr(row.key & ((std::uint64_t{1} << kKeyStringShift) - 1),
                                         row.keyLength);
}

bool AddressTable::Less(const Row& a, const Row& b) const
{
    // The prefix settles most comparisons without touching keys_. If it ties and both keys have at
    // most eight bytes, it already holds them whole, and only zero padding can hide a difference:
    // "A" and "A" plus a zero byte share a prefix, and the shorter goes first. Ending on the
    // record number leaves no two records equal, so the unstable std::sort still gives one fixed
    // order.
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (a.keyLength > 8 || b.keyLength > 8) {
        const int order = KeyOf(a).compare(KeyOf(b));
        if (order != 0) return order < 0;
    } else if (a.keyLength != b.keyLength) {
        return a.keyLength < b.keyLength;
    }
    return a.record < b.record;
}

bool AddressTable::ReadPart(const AddressFile& file, std::int64_t first, std::int64_t last, size_t at,
                            size_t& made, std::uint64_t keyString)
{
    std::string& keys = keys_[static_cast<size_t>(keyString)];
    const std::int64_t records = std::min<std::int64_t>(last, file.RecordCount()) - first + 1;
    // Room for a key of every record of the part: most pass the usual filters.
    if (records > 0) keys.reserve(static_cast<size_t>(records) * kKeyBytesUsual);
    made = 0;
    RecordBlocks blocks(file, first);
    // The next block would begin at First() + Count(), so none lying wholly past last is asked
    // for. A block reaching over last is clipped, as those records belong to the next part: with
    // last 100, a block of 64 from record 65 gives 36.
    while (blocks.First() + blocks.Count() <= last && blocks.Next()) {
        const int count = static_cast<int>(std::min<std::int64_t>(blocks.Count(), last - blocks.First() + 1));
        for (int i = 0; i < count; ++i) {
            const std::string_view record = blocks.Record(i);
            if (!filter_.Accepts(record)) continue;
            const auto number = static_cast<std::int32_t>(blocks.First() + i);
            // At most one row is made per record, so a part stays within its own range of rows_
            // and the threads need no lock.
            rows_[at + made++] = MakeRow(column_, keys, keyString, number, record);
        }
    }
    if (column_ != TableColumn::Number)
        std::sort(rows_.begin() + static_cast<std::ptrdiff_t>(at),
                  rows_.begin() + static_cast<std::ptrdiff_t>(at + made),
                  [this](const Row& a, const Row& b) { return Less(a, b); });
    return !blocks.Failed();
}

bool AddressTable::Read(const AddressFile& file)
{
    // A large file is read in parts side by side, each into its own range of rows_ (room for
    // all its records) and its own string of keys, and sorted there; the parts are then
    // closed up (where the filter left gaps) and merged.
    const std::int64_t count = std::max<std::int64_t>(file.RecordCount(), 0);
    // 200000 records give 3 threads, fewer than 131072 give 1.
    const auto threads =
        static_cast<size_t>(std::clamp<std::int64_t>(count / kRecordsPerThread, 1, kMostThreads));
    rows_.assign(static_cast<size_t>(count), Row{});
    // All strings exist before the threads start, so keys_ itself never reallocates under them.
    keys_.assign(threads + 1, std::string());
    std::vector<size_t> made(threads, 0);
    // Not vector<bool>, whose packed bits could not be written from several threads at once.
    std::vector<char> whole(threads, 1);
    const auto firstOf = [&](size_t t) {
        // Record numbers start at 1, and firstOf(threads) is count + 1, so the parts meet without
        // gap or overlap: 200000 records in 3 parts start at 1, 66667 and 133334.
        return 1 + count * static_cast<std::int64_t>(t) / static_cast<std::int64_t>(threads);
    };
    {
        // The jthreads join at the end of this scope; made and whole may be read only after it.
        std::vector<std::jthread> workers;
        // The whole records the file has; a tail shorter than a record is none.
        for (size_t t = 0; t < threads; ++t)
            workers.emplace_back([this, &file, &made, &whole, &firstOf, t] {
                whole[t] = ReadPart(file, firstOf(t), firstOf(t + 1) - 1, static_cast<size_t>(firstOf(t) - 1),
                                    made[t], t);
            });
    }
    std::vector<size_t> bounds{0};
    bool complete = true;
    for (size_t t = 0; t < threads && complete; ++t) {
        const auto at = static_cast<size_t>(firstOf(t) - 1);
        // Rows only ever move towards the front, so the forward move is correct even where the
        // ranges overlap.
        if (at != bounds.back())
            std::move(rows_.begin() + static_cast<std::ptrdiff_t>(at),
                      rows_.begin() + static_cast<std::ptrdiff_t>(at + made[t]),
                      rows_.begin() + static_cast<std::ptrdiff_t>(bounds.back()));
        bounds.push_back(bounds.back() + made[t]);
        // What follows a failed read is not shown.
        complete = whole[t] != 0;
    }
    rows_.resize(bounds.back());
    if (column_ != TableColumn::Number) {
        const auto less = [this](const Row& a, const Row& b) { return Less(a, b); };
        const size_t pieces = bounds.size() - 1;
        // Neighbouring sorted pieces are merged in rounds of doubling width. With 3 pieces, the
        // first round merges 0 with 1 and leaves 2 alone, the second merges that result with 2.
        // The workers join at the end of each round, before the next one uses their output.
        for (size_t width = 1; width < pieces; width *= 2) {
            std::vector<std::jthread> workers;
            for (size_t p = 0; p + width < pieces; p += 2 * width) {
                const size_t end = bounds[std::min(p + 2 * width, pieces)];
                workers.emplace_back([&, p, width, end] {
                    std::inplace_merge(rows_.begin() + static_cast<std::ptrdiff_t>(bounds[p]),
                                       rows_.begin() + static_cast<std::ptrdiff_t>(bounds[p + width]),
                                       rows_.begin() + static_cast<std::ptrdiff_t>(end), less);
                });
            }
        }
    }
    // This turns ties round too, so equal keys then run from the highest record number down;
    // Insert's swapped comparison relies on that order.
    if (descending_) std::reverse(rows_.begin(), rows_.end());
    return complete;
}

bool AddressTable::Load(const AddressFile& file, const TableFilter& filter)
{
    filter_ = filter;
    return Read(file);
}

bool AddressTable::Sort(const AddressFile& file, TableColumn column, bool descending)
{
    column_ = column;
    descending_ = descending;
    return Read(file);
}

// Rows are ordered by key, not by record number, so this has to look through them one by one.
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

// Needs an earlier Load or Sort, which creates the strings of keys_, and a Remove of the same
// record, or it would have two rows.
int AddressTable::Insert(const AddressFile& file, std::int32_t n)
{
    const std::optional<AddressRecord> record = file.ReadRecord(n);
    if (!record) return -1;
    const std::string_view bytes(record->data(), record->size());
    if (!filter_.Accepts(bytes)) return -1;
    // A replaced key stays in keys_ unused: a few bytes for each record written while the
    // table is open.
    const Row row = MakeRow(column_, keys_.back(), keys_.size() - 1, n, bytes);
    const auto place = descending_
                           ? std::lower_bound(rows_.begin(), rows_.end(), row,
                                              [this](const Row& a, const Row& b) { return Less(b, a); })
                           : std::lower_bound(rows_.begin(), rows_.end(), row,
                                              [this](const Row& a, const Row& b) { return Less(a, b); });
    // Worked out before the insert, which may reallocate rows_ and invalidate place.
    const int at = static_cast<int>(place - rows_.begin());
    rows_.insert(place, row);
    return at;
}
