#include "address/address_list.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <vector>

#include "address/progress.h"
#include "address/record_blocks.h"
#include "core/cp932.h"
#include "core/cp932_bytes.h"
#include "core/file_parts.h"

namespace {

// Slots of the stored record that the conditions and the list line use.
constexpr size_t kIdOffset = 0;
constexpr size_t kNameOffset = 12, kNameWidth = 40;
constexpr size_t kPhoneOffset = 52, kPhoneWidth = 20;
constexpr size_t kPostalOffset = 92, kPostalWidth = 6;
constexpr size_t kAddressOffset = 98, kAddressWidth = 70;
constexpr size_t kListNameWidth = 30;

// True when needle occurs in text starting on a character boundary.
bool ContainsWhole(std::string_view text, std::string_view needle)
{
    size_t boundary = 0;
    for (size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) {
        while (boundary < at) boundary += Cp932CharLength(text.data(), boundary, text.size());
        if (boundary == at) return true;
    }
    return false;
}

std::string_view TrimSpaces(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The piece with a double-byte character that runs past its end turned into a blank.
void AppendWhole(std::string& line, std::string_view piece)
{
    size_t i = 0;
    while (i < piece.size()) {
        const size_t length = Cp932CharLength(piece.data(), i, piece.size());
        const bool cut =
            length == 1 && IsCp932Lead(static_cast<unsigned char>(piece[i])) && i + 1 == piece.size();
        line.push_back(cut ? ' ' : piece[i]);
        if (length == 2) line.push_back(piece[i + 1]);
        i += length;
    }
}

}  // namespace

SelectionConditions SelectionConditions::FromTexts(const std::string& startId, const std::string& endId,
                                                   const std::string& postalCode, const std::string& address,
                                                   const std::string& name, const std::string& phone)
{
    SelectionConditions conditions;
    const std::pair<const std::string*, std::string*> texts[] = {
        {&startId, &conditions.startId}, {&endId, &conditions.endId}, {&postalCode, &conditions.postalCode},
        {&address, &conditions.address}, {&name, &conditions.name},   {&phone, &conditions.phone},
    };
    for (const auto& [text, bytes] : texts) {
        if (!CanEncodeCp932(*text)) conditions.impossible = true;
        *bytes = EncodeCp932(*text);
    }
    return conditions;
}

// A condition longer than the postal-code slot also takes the code's continuation in the
// record's tail.
bool PostalCodeStartsWith(std::string_view record, std::string_view prefix)
{
    const std::string_view slot = record.substr(kPostalOffset, kPostalWidth);
    if (prefix.size() <= kPostalWidth) return slot.starts_with(prefix);
    const FieldSlot& more = ContinuationSlots()[0];
    std::string code(slot);
    code += record.substr(static_cast<size_t>(more.offset), static_cast<size_t>(more.width));
    return std::string_view(code).starts_with(prefix);
}

bool SelectRecord(std::string_view record, const SelectionConditions& conditions)
{
    if (record.size() < static_cast<size_t>(kRecordSize) || !IsLive(record) || conditions.impossible)
        return false;
    const std::string_view id = record.substr(kIdOffset, 1);
    if (!conditions.startId.empty() && id < std::string_view(conditions.startId)) return false;
    if (!conditions.endId.empty() && id > std::string_view(conditions.endId)) return false;
    if (!conditions.postalCode.empty() && !PostalCodeStartsWith(record, conditions.postalCode)) return false;
    if (!conditions.name.empty() && !ContainsWhole(record.substr(kNameOffset, kNameWidth), conditions.name))
        return false;
    if (!conditions.phone.empty() &&
        !ContainsWhole(record.substr(kPhoneOffset, kPhoneWidth), conditions.phone))
        return false;
    if (!conditions.address.empty() &&
        !ContainsWhole(TrimSpaces(record.substr(kAddressOffset, kAddressWidth)), conditions.address))
        return false;
    return true;
}

std::string ListLine(std::string_view record)
{
    std::string line;
    line.reserve(124);
    AppendWhole(line, record.substr(kIdOffset, 1));
    line.push_back(' ');
    AppendWhole(line, record.substr(kNameOffset, kListNameWidth));
    line.push_back(' ');
    AppendWhole(line, record.substr(kPhoneOffset, kPhoneWidth));
    line.push_back(' ');
    AppendWhole(line, record.substr(kAddressOffset, kAddressWidth));
    return line;
}

namespace {

// Where a scan of records [first, end) ended: at the record onMatch ended it on (ended), at
// a failed read, when goOn asked to stop, or at the end; next is the number it would examine
// next (the record it ended on, or the one it could not read).
struct RangeEnd {
    bool ended = false;
    bool readFailed = false;
    bool stopped = false;
    std::int64_t next = 0;
};

// Scans records [first, end), reading the file in large blocks: each record the conditions
// select goes to onMatch(number, record), which may end the scan there; after each block,
// goOn(the last number examined) may stop it.
RangeEnd ScanRange(const AddressFile& file, const SelectionConditions& conditions, std::int64_t first,
                   std::int64_t end, const std::function<bool(std::int32_t, std::string_view)>& onMatch,
                   const std::function<bool(std::int64_t)>& goOn)
{
    RangeEnd result;
    result.next = first;
    RecordBlocks blocks(file, std::max<std::int64_t>(first, 1), RecordBlocks::Access::Mapped, end);
    while (blocks.Next()) {
        // Record numbers are 32-bit; a file larger than that ends the scan at the limit.
        const std::int64_t last = std::numeric_limits<std::int32_t>::max();
        for (int i = 0; i < blocks.Count(); ++i) {
            const std::int64_t number = blocks.First() + i;
            if (number > last) break;
            result.next = number + 1;
            if (!SelectRecord(blocks.Record(i), conditions)) continue;
            // A copy checked after it was taken: a file cut short under the mapping hands on
            // no zeros.
            AddressRecord record;
            std::copy_n(blocks.Record(i).data(), kRecordSize, record.data());
            if (!blocks.Genuine(i)) {
                result.next = number;
                result.readFailed = true;
                return result;
            }
            if (!onMatch(static_cast<std::int32_t>(number), {record.data(), record.size()})) {
                result.next = number;
                result.ended = true;
                return result;
            }
        }
        if (!goOn(result.next - 1)) {
            result.stopped = true;
            return result;
        }
    }
    if (blocks.Failed()) result.readFailed = true;
    return result;
}

std::int32_t RecordNumber(std::int64_t number)
{
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(number, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

ScanResult ScanRecords(const AddressFile& file, const SelectionConditions& conditions, std::int32_t& current,
                       const ScanMatch& onMatch, const ScanProgress& progress)
{
    ScanResult result;
    ProgressThrottle report(
        [&](std::int64_t n) { return !progress || progress(static_cast<std::int32_t>(n), result.hits); });
    const RangeEnd end = ScanRange(
        file, conditions, static_cast<std::int64_t>(current) + 1, RecordBlocks::kToTheEnd,
        [&](std::int32_t number, std::string_view record) { return onMatch(number, record, ++result.hits); },
        report);
    result.readFailed = end.readFailed;
    result.stopped = end.stopped;
    current = RecordNumber(end.next);
    return result;
}

ListPage FillListPageInParts(const AddressFile& file, const SelectionConditions& conditions,
                             std::int32_t& current, const ScanProgress& progress, int parts)
{
    ListPage page;
    int hits = 0;
    const auto take = [&](std::int32_t number, std::string_view record) {
        page.LineRecordNo.push_back(number);
        page.lines.push_back(DecodeCp932(ListLine(record)));
        if (++hits < kPageLines) return true;
        page.more = true;
        return false;
    };
    ProgressThrottle report(
        [&](std::int64_t n) { return !progress || progress(static_cast<std::int32_t>(n), hits); });
    const std::int64_t first = static_cast<std::int64_t>(current) + 1;
    const std::vector<std::int64_t> starts =
        RecordPartStarts(std::max<std::int64_t>(first, 1), file.RecordCount() - first + 1, parts);
    // The later parts are scanned on threads of their own, each keeping its first page of
    // matches, while this thread fills the page from the first part and tells the progress;
    // then the page takes the later parts' matches in the file's order, as one scan would.
    struct Kept {
        std::vector<std::pair<std::int32_t, AddressRecord>> matches;
        RangeEnd end;
    };
    std::vector<Kept> kept(starts.size() - 1);
    std::atomic<bool> done{false};
    RangeEnd end;
    const auto goesOn = [&end] { return !end.ended && !end.readFailed && !end.stopped; };
    ScanPartsInOrder(
        kept.size(),
        [&](size_t i) {
            Kept& mine = kept[i];
            mine.end = ScanRange(
                file, conditions, starts[i], starts[i + 1],
                [&](std::int32_t number, std::string_view record) {
                    mine.matches.emplace_back(number, AddressRecord{});
                    std::copy_n(record.data(), kRecordSize, mine.matches.back().second.data());
                    return mine.matches.size() < static_cast<size_t>(kPageLines);
                },
                [&](std::int64_t) { return !done.load(); });
        },
        [&] {
            end = ScanRange(file, conditions, first, starts[1], take, report);
            return goesOn();
        },
        [&](size_t i) {
            for (const auto& [number, record] : kept[i].matches)
                if (!take(number, {record.data(), record.size()})) {
                    end.ended = true;
                    end.next = number;
                    return false;
                }
            end = kept[i].end;
            if (!end.readFailed && !report(end.next - 1)) end.stopped = true;
            return goesOn();
        },
        done);
    page.readFailed = end.readFailed;
    current = RecordNumber(end.next);
    return page;
}

ListPage FillListPage(const AddressFile& file, const SelectionConditions& conditions, std::int32_t& current,
                      const ScanProgress& progress)
{
    return FillListPageInParts(file, conditions, current, progress,
                               std::min(UsableProcessors(), kMostScanParts));
}

std::string ListCaption(const ListPage& page, std::int32_t current)
{
    if (page.lines.empty()) return {};
    // Pages are counted in blocks of 300 record numbers up to the last one examined, so that
    // a short first page is page 1 and a last page cut short by the end of the file keeps
    // its place.
    const std::int64_t pageNo =
        std::max<std::int64_t>(1, (static_cast<std::int64_t>(current) + kPageLines - 1) / kPageLines);
    return "住所録一覧    頁:" + std::to_string(pageNo) + std::string(10, ' ') +
           std::to_string(page.LineRecordNo.front()) + "～" + std::to_string(page.LineRecordNo.back());
}
