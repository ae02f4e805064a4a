#include "address/address_search.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "address/record_blocks.h"
#include "core/cp932_bytes.h"
#include "core/file_parts.h"
#include "core/find_bytes.h"

namespace {

bool StartsCharacter(std::string_view record, size_t offset)
{
    size_t i = 0;
    while (i < offset) i += Cp932CharLength(record.data(), i, record.size());
    return i == offset;
}

bool ContainsWhole(std::string_view text, std::string_view needle)
{
    for (size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1))
        if (StartsCharacter(text, at)) return true;
    return false;
}

// True when the bytes are all blanks, compared a word at a time: the search looks at every
// record's tail.
bool AllBlanks(const char* bytes, size_t length)
{
    constexpr std::uint64_t kBlanks = 0x2020202020202020;
    std::uint64_t differ = 0;
    size_t at = 0;
    for (; at + 8 <= length; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, sizeof word);
        differ |= word ^ kBlanks;
    }
    for (; at < length; ++at) differ |= static_cast<unsigned char>(bytes[at]) ^ 0x20u;
    return differ == 0;
}

// The first live record of the block before record limit whose postal code or reading,
// continued in the record's tail, holds the needle whole (the stored bytes keep the two
// parts apart).
int FirstContinuedMatch(const RecordBlocks& blocks, int limit, std::string_view needle)
{
    const auto& slots = ContinuationSlots();
    const auto tailStart = static_cast<size_t>(slots.front().offset);
    const auto tailLength = static_cast<size_t>(slots.back().offset + slots.back().width) - tailStart;
    const char* tails = blocks.Bytes().data() + tailStart;
    for (int i = 0; i < limit; ++i, tails += kRecordSize) {
        // Nearly every record keeps its tail blank: a few comparisons pass it by.
        if (AllBlanks(tails, tailLength)) continue;
        const std::string_view record = blocks.Record(i);
        if (!IsLive(record)) continue;
        const std::string values = ContinuedValues(record);
        if (!values.empty() && ContainsWhole(values, needle)) return i;
    }
    return -1;
}

}  // namespace

bool RecordHoldsText(std::string_view record, std::string_view cp932Needle)
{
    if (cp932Needle.empty()) return false;
    if (ContainsWhole(record, cp932Needle)) return true;
    const std::string values = ContinuedValues(record);
    return !values.empty() && ContainsWhole(values, cp932Needle);
}

namespace {

// Scans the records from number first on, before number end, block by block; after each block
// without a match, goOn(the block's last record) may stop the scan. recordNo is the record
// found, or the last one looked at.
SearchResult ScanRecords(const AddressFile& file, std::string_view cp932Needle, std::int64_t first,
                         std::int64_t end, const std::function<bool(std::int64_t)>& goOn)
{
    SearchResult result;
    result.recordNo = static_cast<std::int32_t>(first - 1);
    RecordBlocks blocks(file, first, RecordBlocks::Access::Mapped, end);
    while (blocks.Next()) {
        const std::string_view bytes = blocks.Bytes();
        size_t at = 0;
        int found = -1;
        for (;;) {
            const size_t offset = FindBytes(bytes, cp932Needle, at);
            if (offset == std::string_view::npos) break;
            const size_t index = offset / kRecordSize;
            const std::string_view record = blocks.Record(static_cast<int>(index));
            const size_t inRecord = offset - index * kRecordSize;
            at = offset;
            if (!IsLive(record)) {
                at = (index + 1) * kRecordSize;
                continue;
            }
            if (inRecord + cp932Needle.size() <= record.size() && StartsCharacter(record, inRecord)) {
                found = static_cast<int>(index);
                break;
            }
            ++at;
        }
        const int continued = FirstContinuedMatch(blocks, found >= 0 ? found : blocks.Count(), cp932Needle);
        if (continued >= 0) found = continued;
        if (found >= 0) {
            if (!blocks.Genuine(found)) {
                // Zeros where the file was cut short: a failed read, not a match.
                result.status = SearchResult::ReadError;
                return result;
            }
            result.status = SearchResult::Found;
            result.recordNo = static_cast<std::int32_t>(blocks.First() + static_cast<std::int64_t>(found));
            return result;
        }
        result.recordNo = static_cast<std::int32_t>(blocks.First() + blocks.Count() - 1);
        if (!goOn(result.recordNo)) {
            result.status = SearchResult::Stopped;
            return result;
        }
    }
    if (blocks.Failed()) result.status = SearchResult::ReadError;
    return result;
}

}  // namespace

SearchResult FindTextInParts(const AddressFile& file, std::string_view cp932Needle, std::int32_t from,
                             const ProgressFunction& progress, int parts)
{
    SearchResult result;
    result.recordNo = from - 1;
    if (cp932Needle.empty() || cp932Needle.size() > static_cast<size_t>(kRecordSize)) {
        // Nothing can match, but the scan would still fail at a partial last record.
        result.recordNo = std::max(result.recordNo, file.RecordCount());
        if (file.Exists(static_cast<std::int64_t>(result.recordNo) + 1))
            result.status = SearchResult::ReadError;
        return result;
    }
    ProgressThrottle report(progress);
    const std::int64_t first = std::max<std::int32_t>(from, 1);
    const std::vector<std::int64_t> starts =
        RecordPartStarts(first, static_cast<std::int64_t>(file.RecordCount()) - first + 1, parts);
    // The later parts are scanned on threads of their own while this thread scans the first
    // and tells the progress; a part stops early once an earlier one has decided the search
    // (found a record, or failed) or the search is stopped. The parts' results are then taken
    // in the file's order, as one scan from the start would have met them.
    std::vector<SearchResult> results(starts.size() - 1);
    std::atomic<size_t> decided{results.size()};
    std::atomic<bool> done{false};
    const auto decides = [](const SearchResult& r) {
        return r.status == SearchResult::Found || r.status == SearchResult::ReadError;
    };
    ScanPartsInOrder(
        results.size(),
        [&](size_t i) {
            results[i] = ScanRecords(file, cp932Needle, starts[i], starts[i + 1],
                                     [&](std::int64_t) { return !done.load() && decided.load() > i; });
            if (decides(results[i]))
                for (size_t was = decided.load(); i < was && !decided.compare_exchange_weak(was, i);) {
                }
        },
        [&] {
            result = ScanRecords(file, cp932Needle, starts[0], starts[1], report);
            return result.status == SearchResult::NotFound;
        },
        [&](size_t i) {
            result = results[i];
            if (result.status == SearchResult::NotFound && !report(result.recordNo))
                result.status = SearchResult::Stopped;
            return result.status == SearchResult::NotFound;
        },
        done);
    return result;
}

SearchResult FindText(const AddressFile& file, std::string_view cp932Needle, std::int32_t from,
                      const ProgressFunction& progress)
{
    return FindTextInParts(file, cp932Needle, from, progress, std::min(UsableProcessors(), kMostScanParts));
}
