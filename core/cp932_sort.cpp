#include "core/cp932_sort.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "core/cp932.h"

// The sort compares keys of eight characters held in the items, and reads a text again only
// for the items whose keys are equal, to take the next eight characters: each text is read a
// few times in all instead of at every comparison, which in a large file is a cache miss.
// Runs of equal texts end with their rows in order; small runs are sorted by comparing whole
// texts.

namespace {

using Item = Cp932SortItem;

struct Range {
    Item* begin;
    Item* end;
    size_t size() const { return static_cast<size_t>(end - begin); }
};

// Below this, a run is sorted by comparing whole texts rather than by reading on.
constexpr size_t kSmallRun = 16;
// Above this, a range is split in three rather than sorted by its keys.
constexpr size_t kSplitAbove = 256;

// A function object rather than a function, so that the sorts inline it.
constexpr auto KeyLess = [](const Item& a, const Item& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
};

bool SameKey(const Item& a, const Item& b)
{
    return a.high == b.high && a.low == b.low;
}

// The text ended within the key: items with this key have equal texts.
bool Ended(const Item& item)
{
    return (item.low & 0xFFFF) == 0;
}

// Reads the next eight characters of the text into the key. Code points stay below U+FFFF,
// so code point + 1 fits 16 bits and 0 is left for "no more characters", which sorts a
// shorter text first.
void FillKey(Item& item, std::string_view bytes)
{
    std::uint64_t words[2] = {0, 0};
    size_t at = item.next;
    for (size_t c = 0; c < 8; ++c) {
        std::uint64_t unit = 0;
        if (at < bytes.size()) {
            const auto b = static_cast<unsigned char>(bytes[at]);
            if (b < 0x80) {
                unit = b + 1u;
                ++at;
            } else {
                const Cp932Char character = Cp932CharAt(bytes, at);
                unit = character.codePoint + 1u;
                at += character.length;
            }
        }
        words[c / 4] = words[c / 4] << 16 | unit;
    }
    item.high = words[0];
    item.low = words[1];
    item.next = static_cast<std::uint32_t>(at);
}

class Sorter {
public:
    explicit Sorter(const Cp932RowBytes& bytesOf) : bytesOf_(bytesOf) {}

    // The first keys of a range of rows.
    void ReadFirst(Range range, std::uint32_t firstRow) const
    {
        for (Item* item = range.begin; item != range.end; ++item) {
            item->row = firstRow++;
            item->next = 0;
            FillKey(*item, bytesOf_(item->row));
        }
    }

    // Reads the next keys of a range. The items are in no order of the file by now, so the
    // texts are looked up a block ahead and fetched into the cache side by side.
    void ReadOn(Range range) const
    {
        constexpr size_t kBlock = 32;
        std::string_view texts[kBlock];
        for (Item* block = range.begin; block < range.end; block += kBlock) {
            const size_t n = std::min(kBlock, static_cast<size_t>(range.end - block));
            for (size_t i = 0; i < n; ++i) {
                texts[i] = bytesOf_(block[i].row);
                __builtin_prefetch(texts[i].data() + block[i].next);
            }
            for (size_t i = 0; i < n; ++i) FillKey(block[i], texts[i]);
        }
    }

    // Sorts a range whose items have the same characters before their keys. Large ranges are
    // split in three around a key (a schedule has few distinct keys at each depth: its months,
    // its days), smaller ones sorted by their keys.
    void Sort(Range range) const
    {
        std::vector<Range> pending{range};
        while (!pending.empty()) {
            const Range next = pending.back();
            pending.pop_back();
            if (next.size() <= kSmallRun)
                SortWhole(next);
            else if (next.size() > kSplitAbove)
                Split(next, pending);
            else
                SortByKeys(next, pending);
        }
    }

    // Splits a range around the key of its middle sample into the items below it, those
    // with it (read on, or sorted by row when their texts are equal) and those above; gives
    // the parts that still need sorting to more.
    void Split(Range range, std::vector<Range>& more) const
    {
        constexpr size_t kSample = 31;
        std::array<Item, kSample> sample;
        for (size_t i = 0; i < kSample; ++i) sample[i] = range.begin[i * range.size() / kSample];
        std::nth_element(sample.begin(), sample.begin() + kSample / 2, sample.end(), KeyLess);
        const Item pivot = sample[kSample / 2];
        Item* below = range.begin;
        Item* above = range.end;
        for (Item* item = range.begin; item < above;) {
            if (KeyLess(*item, pivot))
                std::swap(*below++, *item++);
            else if (KeyLess(pivot, *item))
                std::swap(*item, *--above);
            else
                ++item;
        }
        const Range equal{below, above};
        if (Ended(pivot)) {
            SortRows(equal);
        } else {
            ReadOn(equal);
            more.push_back(equal);
        }
        more.push_back({range.begin, below});
        more.push_back({above, range.end});
    }

private:
    // Sorts a range by its keys; runs of equal keys are sorted by row when their texts are
    // equal, and otherwise read on and given to more, or sorted whole when small.
    void SortByKeys(Range range, std::vector<Range>& more) const
    {
        std::sort(range.begin, range.end, KeyLess);
        ForEachRun(range, [&](Range run) {
            if (Ended(*run.begin)) {
                SortRows(run);
            } else if (run.size() <= kSmallRun) {
                SortWhole(run);
            } else {
                ReadOn(run);
                more.push_back(run);
            }
        });
    }

    template <typename Visit>
    static void ForEachRun(Range range, Visit&& visit)
    {
        for (Item* run = range.begin; run != range.end;) {
            Item* end = run + 1;
            while (end != range.end && SameKey(*end, *run)) ++end;
            if (end - run > 1) visit(Range{run, end});
            run = end;
        }
    }

    static void SortRows(Range range)
    {
        std::sort(range.begin, range.end, [](const Item& a, const Item& b) { return a.row < b.row; });
    }

    void SortWhole(Range range) const
    {
        std::sort(range.begin, range.end, [this](const Item& a, const Item& b) {
            if (!SameKey(a, b)) return KeyLess(a, b);
            const int order = CompareCp932AsText(bytesOf_(a.row), bytesOf_(b.row));
            return order != 0 ? order < 0 : a.row < b.row;
        });
    }

    const Cp932RowBytes& bytesOf_;
};

// Runs work(range, more) for every range, and for every range it adds to more, on up to
// `threads` threads (the calling thread among them) until none is left. Fewer threads work
// when no more can be made. An exception ends the work and is thrown on the calling thread.
template <typename Work>
void WorkThrough(std::vector<Range> ranges, int threads, Work&& work)
{
    std::mutex mutex;
    std::condition_variable changed;
    int busy = 0;
    std::exception_ptr error;
    const auto worker = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return !ranges.empty() || busy == 0; });
            if (ranges.empty()) return;
            const Range range = ranges.back();
            ranges.pop_back();
            ++busy;
            lock.unlock();
            std::vector<Range> more;
            std::exception_ptr failed;
            try {
                work(range, more);
            } catch (...) {
                failed = std::current_exception();
            }
            lock.lock();
            --busy;
            if (failed) {
                error = failed;
                ranges.clear();
            } else if (!error) {
                for (const Range& part : more)
                    if (part.size() > 1) ranges.push_back(part);
            }
            changed.notify_all();
        }
    };
    {
        std::vector<std::jthread> helpers;
        try {
            for (int i = 1; i < threads; ++i) helpers.emplace_back(worker);
        } catch (const std::system_error&) {
        }
        worker();
    }
    if (error) std::rethrow_exception(error);
}

}  // namespace

void SortAsCp932Text(std::span<Cp932SortItem> items, const Cp932RowBytes& bytesOf, int threads)
{
    const Sorter sorter(bytesOf);
    // Small lists are not worth a thread.
    constexpr size_t kPerThread = 32768;
    threads = static_cast<int>(
        std::clamp<size_t>(items.size() / kPerThread, 1, static_cast<size_t>(std::max(threads, 1))));
    const Range all{items.data(), items.data() + items.size()};
    if (threads == 1) {
        sorter.ReadFirst(all, 0);
        sorter.Sort(all);
        return;
    }
    // The first keys are read in parts side by side, four for each thread, so that a thread
    // that starts late or waits for memory holds up no other; then ranges larger than a share
    // of the threads' work are split, and smaller ones sorted, by whichever thread is free.
    std::vector<Range> parts;
    const size_t share = items.size() / (4 * static_cast<size_t>(threads)) + 1;
    for (size_t from = 0; from < items.size(); from += share)
        parts.push_back({all.begin + from, all.begin + std::min(items.size(), from + share)});
    WorkThrough(parts, threads, [&](Range part, std::vector<Range>&) {
        sorter.ReadFirst(part, static_cast<std::uint32_t>(part.begin - all.begin));
    });
    const size_t largest = std::max(kPerThread, items.size() / (4 * static_cast<size_t>(threads)));
    WorkThrough({all}, threads, [&](Range range, std::vector<Range>& more) {
        if (range.size() > largest)
            sorter.Split(range, more);
        else
            sorter.Sort(range);
    });
}
