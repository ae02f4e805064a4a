#include "schedule/schedule_list.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

#include "core/cp932.h"
#include "core/cp932_sort.h"
#include "core/file_parts.h"

ScheduleList::ScheduleList(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) push_back(text);
}

std::string_view ScheduleList::Bytes(const Record& record) const
{
    if (record.kind == kInFile) return {file_->data() + record.at, record.size};
    return (*owned_)[record.at];
}

std::string ScheduleList::TextOf(const Record& record) const
{
    return record.kind == kTyped ? std::string(Bytes(record)) : DecodeCp932(Bytes(record));
}

std::string ScheduleList::Text(size_t row) const
{
    return TextOf(records_[row]);
}

std::vector<std::string> ScheduleList::Texts() const
{
    std::vector<std::string> texts;
    texts.reserve(records_.size());
    for (const Record& record : records_) texts.push_back(TextOf(record));
    return texts;
}

std::vector<std::string> ScheduleList::TypedTexts() const
{
    std::vector<std::string> texts;
    for (const Record& record : records_)
        if (record.kind == kTyped) texts.emplace_back(Bytes(record));
    return texts;
}

void ScheduleList::AppendCp932(size_t row, std::string& out) const
{
    const Record& record = records_[row];
    if (record.kind == kTyped) {
        ::AppendCp932(Bytes(record), out);
    } else {
        out += Bytes(record);
    }
}

size_t ScheduleList::AppendLinesCp932(size_t row, std::string& out, size_t limit) const
{
    // A sorted list reads the file in no order: each record is fetched into the cache a few
    // rows ahead, so that the waits for memory overlap.
    constexpr size_t kAhead = 16;
    for (; row < records_.size() && out.size() < limit; ++row) {
        if (row + kAhead < records_.size()) __builtin_prefetch(Bytes(records_[row + kAhead]).data());
        const size_t before = out.size();
        AppendCp932(row, out);
        if (out.size() > before) out += "\r\n";
    }
    return row;
}

size_t ScheduleList::Cp932SizeBound() const
{
    // A typed character takes at least one byte of UTF-8 and gives at most two of CP932.
    size_t bound = 0;
    for (const Record& record : records_) bound += (record.kind == kTyped ? 2 : 1) * Bytes(record).size();
    return bound;
}

std::string_view ScheduleList::FileBytes(size_t row) const
{
    return records_[row].kind == kTyped ? std::string_view() : Bytes(records_[row]);
}

ScheduleList::Record ScheduleList::Own(std::string_view bytes, Kind kind)
{
    if (!owned_) owned_ = std::make_shared<std::deque<std::string>>();
    owned_->emplace_back(bytes);
    return {static_cast<std::uint32_t>(owned_->size() - 1), 0, kind};
}

void ScheduleList::push_back(std::string_view text)
{
    records_.push_back(Own(text, kTyped));
}

void ScheduleList::AddFromOtherFile(std::string_view bytes, const std::shared_ptr<const ::FileBytes>& file)
{
    if (!file_) file_ = file;
    if (file == file_ && FitsARecord(bytes, *file))
        records_.push_back(InFile(bytes, *file));
    else
        AddCp932(bytes);
}

void ScheduleList::AddCp932(std::string_view bytes)
{
    records_.push_back(Own(bytes, kOwnedCp932));
}

bool ScheduleList::Less(const Record& a, const Record& b) const
{
    const bool typedA = a.kind == kTyped, typedB = b.kind == kTyped;
    if (!typedA && !typedB) return CompareCp932AsText(Bytes(a), Bytes(b)) < 0;
    if (typedA && typedB) return Bytes(a) < Bytes(b);
    // A typed text against a record of the file: only a few such comparisons are made
    // (placing a typed text), so the file's record is decoded for it.
    return TextOf(a) < TextOf(b);
}

size_t ScheduleList::InsertAtSortedPlace(const Record& record)
{
    const auto place = std::upper_bound(records_.begin(), records_.end(), record,
                                        [this](const Record& a, const Record& b) { return Less(a, b); });
    const size_t row = static_cast<size_t>(place - records_.begin());
    records_.insert(place, record);
    return row;
}

size_t ScheduleList::InsertSorted(std::string_view text)
{
    return InsertAtSortedPlace(Own(text, kTyped));
}

size_t ScheduleList::InsertSortedCp932(std::string_view bytes)
{
    return InsertAtSortedPlace(Own(bytes, kOwnedCp932));
}

void ScheduleList::Remove(size_t row)
{
    if (row < records_.size()) records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(row));
}

void ScheduleList::Sort()
{
    // Typed texts are UTF-8 and appear only after edits; a list holding one is sorted
    // comparison by comparison.
    const auto typed = [](const Record& record) { return record.kind == kTyped; };
    if (std::any_of(records_.begin(), records_.end(), typed)) {
        std::stable_sort(records_.begin(), records_.end(),
                         [this](const Record& a, const Record& b) { return Less(a, b); });
        return;
    }
    if (records_.empty()) return;
    // Room the sort writes first: its pages are faulted in by the sort's threads.
    const size_t bytes = records_.size() * sizeof(Cp932SortItem);
    const auto release = [bytes](Cp932SortItem* block) { FreeLarge(block, bytes); };
    const std::unique_ptr<Cp932SortItem[], decltype(release)> room(
        static_cast<Cp932SortItem*>(AllocateLarge(bytes)), release);
    const std::span<Cp932SortItem> items(room.get(), records_.size());
    SortAsCp932Text(
        items, [this](std::uint32_t row) { return Bytes(records_[row]); }, std::min(UsableProcessors(), 8));
    // The records are put in their new order through the items' keys, which the sort no
    // longer needs, so that no second list of records is made.
    static_assert(sizeof(Record) == sizeof(Cp932SortItem::high));
    for (Cp932SortItem& item : items) std::memcpy(&item.high, &records_[item.row], sizeof(Record));
    for (size_t row = 0; row < items.size(); ++row)
        std::memcpy(&records_[row], &items[row].high, sizeof(Record));
}
