#include "schedule/schedule_list.h"

#include <algorithm>
#include <thread>

#include "core/cp932.h"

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

namespace {

// The first 16 bytes of a record as two numbers that sort as the record's text does, so that
// most comparisons of a sort are made without reaching into the file: ASCII bytes stand for
// themselves (they decode to themselves), a record that ends is padded with 0 (a shorter
// text sorts first), and from the first other byte on with 0xFF (other characters sort after
// ASCII). Records with equal keys are compared whole.
struct SortKey {
    std::uint64_t high = 0, low = 0;
    auto operator<=>(const SortKey&) const = default;
};

SortKey KeyOf(std::string_view bytes)
{
    std::uint64_t words[2] = {0, 0};
    std::uint64_t pad = 0;
    for (size_t i = 0; i < 16; ++i) {
        std::uint64_t byte = pad;
        if (pad == 0 && i < bytes.size()) {
            byte = static_cast<unsigned char>(bytes[i]);
            if (byte >= 0x80) byte = pad = 0xFF;
        }
        words[i / 8] = words[i / 8] << 8 | byte;
    }
    return {words[0], words[1]};
}

}  // namespace

void ScheduleList::Sort()
{
    struct Keyed {
        SortKey key;
        Record record;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(records_.size());
    for (const Record& record : records_) keyed.push_back({KeyOf(Bytes(record)), record});
    const auto less = [this](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : Less(a.record, b.record);
    };
    // A long list is sorted in two halves at once, merged straight back into the list: no
    // second copy of the keys is needed.
    if (keyed.size() < 100000 || std::thread::hardware_concurrency() < 2) {
        std::sort(keyed.begin(), keyed.end(), less);
        std::transform(keyed.begin(), keyed.end(), records_.begin(), [](const Keyed& k) { return k.record; });
        return;
    }
    const auto middle = keyed.begin() + static_cast<std::ptrdiff_t>(keyed.size() / 2);
    {
        std::jthread firstHalf([&] { std::sort(keyed.begin(), middle, less); });
        std::sort(middle, keyed.end(), less);
    }
    auto out = records_.begin();
    auto a = keyed.begin(), b = middle;
    while (a != middle && b != keyed.end()) *out++ = (less(*b, *a) ? *b++ : *a++).record;
    for (; a != middle; ++a) *out++ = a->record;
    for (; b != keyed.end(); ++b) *out++ = b->record;
}
