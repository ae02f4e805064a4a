/*
 * Compares the ways of reading an address file block by block: RecordBlocks over a mapping against
 * RecordBlocks over copies, and searches and list pages split into parts against one undivided
 * scan. The files are built so that matches, partial records and cuts fall at the edges of blocks,
 * windows and parts, where a wrong offset would show. Some tests shorten the file while it is
 * being read, which has to end in a reported read failure and not in zeros taken for records.
 */
#include "address/record_blocks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "address/address_list.h"
#include "address/address_search.h"
#include "tests/address/address_fixture.h"
#include "tests/support/test_world.h"

namespace {

using RecordBlocksTest = TempDirTest;

// The tests place records relative to this number, so they keep hitting the window edges if the
// alignment changes.
constexpr int kWindowRecords = static_cast<int>(FileWindow::kAlignment / kRecordSize);

// Records of random bytes, so that a block taken from the wrong place shows.
std::string RandomRecords(int count, size_t tail = 0)
{
    // Seeded with the count, so a failing case gives the same bytes on every run.
    std::mt19937 random(static_cast<unsigned>(count));
    std::string bytes(static_cast<size_t>(count) * kRecordSize + tail, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// What one pass over the blocks yielded; firsts keeps the borders of the blocks, which the joined
// bytes alone would not show.
struct Walk {
    std::vector<std::int64_t> firsts;
    std::string bytes;
    bool failed = false;
};

// Runs Next until it returns false and only then asks Failed, since false stands both for the end
// of the file and for a failed read.
Walk WalkBlocks(const AddressFile& file, std::int64_t first, RecordBlocks::Access access)
{
    Walk walk;
    RecordBlocks blocks(file, first, access);
    while (blocks.Next()) {
        walk.firsts.push_back(blocks.First());
        walk.bytes += blocks.Bytes();
        for (int i = 0; i < blocks.Count(); ++i) EXPECT_TRUE(blocks.Genuine(i));
    }
    walk.failed = blocks.Failed();
    return walk;
}

// Cuts the file at the first progress report, after the first block of 256 records: the
// next block lies in the window mapped already, so the scan reads where the file was cut.
struct CutAtFirstReport {
    std::string path;
    off_t length;
    // Kept in the object so that the file is cut once only; the tests call it through a lambda
    // holding a reference, so that this state is not lost in a copy.
    bool cut = false;
    bool operator()()
    {
        if (!cut) {
            EXPECT_EQ(::truncate(path.c_str(), length), 0);
        }
        cut = true;
        // True lets the scan go on, so that it runs into the cut by itself and is not ended by the
        // report.
        return true;
    }
};

}  // namespace

TEST_F(RecordBlocksTest, MappedBlocksAreTheCopiedOnes)
{
    // The starting places include the record just behind the last one and the one after that,
    // where there is nothing left to read or only the partial record.
    const struct {
        int records;
        size_t tail;  // bytes of a partial record at the end
        std::vector<std::int64_t> firsts;
    } cases[] = {
        {0, 0, {1, 2}},
        {0, 100, {1, 2}},
        {3, 0, {1, 3, 4, 5}},
        {3, 7, {1, 4, 5}},
        {kWindowRecords, 0, {1, 256, kWindowRecords, kWindowRecords + 1}},
        {kWindowRecords + 1, 511, {1, kWindowRecords - 100, kWindowRecords + 1, kWindowRecords + 2}},
        {2 * kWindowRecords + 300,
         0,
         {1, 2, kWindowRecords - 255, kWindowRecords - 256, 2 * kWindowRecords + 1}},
    };
    for (const auto& c : cases) {
        WriteBytes("JYUSHO.DAT", RandomRecords(c.records, c.tail));
        AddressFile file;
        ASSERT_TRUE(file.Open("JYUSHO.DAT"));
        for (const std::int64_t first : c.firsts) {
            SCOPED_TRACE(std::to_string(c.records) + " records + " + std::to_string(c.tail) + " from " +
                         std::to_string(first));
            const Walk copied = WalkBlocks(file, first, RecordBlocks::Access::Copied);
            const Walk mapped = WalkBlocks(file, first, RecordBlocks::Access::Mapped);
            EXPECT_EQ(mapped.firsts, copied.firsts);
            // Compared inside EXPECT_TRUE so that a mismatch does not print whole files of random
            // bytes.
            EXPECT_TRUE(mapped.bytes == copied.bytes);
            EXPECT_EQ(mapped.failed, copied.failed);
            // Only a walk that meets the partial record fails. With 3 records and 7 bytes over, a
            // start at record 4 reads into those 7 bytes, while a start at 5 lies behind them and
            // simply ends.
            EXPECT_EQ(copied.failed, c.tail > 0 && first <= c.records + 1);
        }
    }
}

TEST_F(RecordBlocksTest, AFileCutShortUnderTheMappingIsAFailedReadNotACrash)
{
    WriteBytes("JYUSHO.DAT", RandomRecords(kWindowRecords));
    AddressFile file;
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    RecordBlocks blocks(file, 1, RecordBlocks::Access::Mapped);
    ASSERT_TRUE(blocks.Next());
    // The second block starts behind 256 records, at byte 131072, so cutting the file to 100 bytes
    // takes away all of its pages and not just a part.
    ASSERT_TRUE(blocks.Next());
    ASSERT_EQ(::truncate("JYUSHO.DAT", 100), 0);
    const std::string_view bytes = blocks.Bytes();
    // Without the guard, this read of a page the file no longer has would end the process.
    EXPECT_EQ(bytes.find_first_not_of('\0'), std::string_view::npos);
    // The zeros read above could pass for the contents of a record; Genuine is what tells the
    // caller that they are not.
    EXPECT_FALSE(blocks.Genuine(0));
    EXPECT_FALSE(blocks.Next());
    EXPECT_TRUE(blocks.Failed());
}

TEST_F(RecordBlocksTest, ScansOfAFileCutShortMeanwhileReportAFailedRead)
{
    // The needle lies behind the cut; the cut leaves half a page of zeros after record 300,
    // which no scan may take for records.
    std::string bytes = FixtureBytes(std::vector<std::string>(3 * 256, "name"));
    // Byte 600 * 512 + 12 lies in record 601, in the slot that held the name.
    bytes.replace(600 * kRecordSize + 12, 6, "needle");
    WriteBytes("JYUSHO.DAT", bytes);
    AddressFile file;
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    // That is byte 153610. With pages of 4096 bytes the last page left runs to 155648, so records
    // 301 to 304 can still be read, as zeros but for the first 10 bytes.
    const off_t cutAt = 300 * kRecordSize + 10;

    CutAtFirstReport cutForSearch{"JYUSHO.DAT", cutAt};
    const SearchResult found = FindText(file, "needle", 1, [&](std::int64_t) { return cutForSearch(); });
    // NotFound would be wrong here: the records behind the cut were never searched.
    EXPECT_EQ(found.status, SearchResult::ReadError);

    // The search left the file cut, so the whole contents are put back for the second scan.
    WriteBytes("JYUSHO.DAT", bytes);
    CutAtFirstReport cutForList{"JYUSHO.DAT", cutAt};
    std::int32_t current = 0;
    std::vector<std::int32_t> listed;
    const ScanResult scan = ScanRecords(
        file, {}, current,
        [&](std::int32_t number, std::string_view record, int) {
            listed.push_back(number);
            EXPECT_EQ(DecodeRawRecord(record)[AddressField::Name], "name") << number;
            return true;
        },
        [&](std::int32_t, int) { return cutForList(); });
    EXPECT_TRUE(scan.readFailed);
    EXPECT_LE(listed.size(), 300u);
    // With no conditions every record is listed, so current must be the first one not listed:
    // after 256 listed records it is 257.
    EXPECT_EQ(current, static_cast<std::int32_t>(listed.size()) + 1);
}

TEST_F(RecordBlocksTest, ASearchInPartsFindsWhatOneScanFinds)
{
    // Four parts of four windows and some records over; the needles lie at the windows' edges,
    // where the parts begin and end.
    const std::int64_t count = 16 * kWindowRecords + 1000;
    const std::string live = RecordBytes(NamedFields("name")),
                      deleted = RecordBytes(NamedFields("name"), true);
    std::string base;
    base.reserve(static_cast<size_t>(count) * kRecordSize + 100);
    for (std::int64_t i = 0; i < count; ++i) base += live;
    // Record numbers count from 1, so record 1 starts at byte 0; the six letters replace blanks
    // and leave the record's length as it was.
    const auto place = [](std::string& bytes, std::int64_t record) {
        bytes.replace(static_cast<size_t>(record - 1) * kRecordSize + 20, 6, "needle");
    };
    const struct {
        std::vector<std::int64_t> needles, deletedNeedles;
        std::int32_t from;
        size_t tail;  // bytes of a partial record at the end
        SearchResult::Status status;
        // With needles in several parts the lowest record number must win, whichever part finds
        // its own first. A search without a match gives the last record's number, and a partial
        // record at the end is a read error only if no needle was found before it.
        std::int32_t recordNo;
    } cases[] = {
        {{}, {}, 1, 0, SearchResult::NotFound, static_cast<std::int32_t>(count)},
        {{5, 9 * kWindowRecords}, {}, 1, 0, SearchResult::Found, 5},
        {{4 * kWindowRecords}, {}, 1, 0, SearchResult::Found, 4 * kWindowRecords},
        {{4 * kWindowRecords + 1, 12 * kWindowRecords + 1},
         {},
         1,
         0,
         SearchResult::Found,
         4 * kWindowRecords + 1},
        {{count}, {8 * kWindowRecords + 1}, 1, 0, SearchResult::Found, static_cast<std::int32_t>(count)},
        {{100, 12 * kWindowRecords}, {}, 101, 0, SearchResult::Found, 12 * kWindowRecords},
        {{}, {}, 1, 100, SearchResult::ReadError, static_cast<std::int32_t>(count)},
        {{12 * kWindowRecords + 7}, {}, 1, 100, SearchResult::Found, 12 * kWindowRecords + 7},
    };
    for (const auto& c : cases) {
        std::string bytes = base;
        for (const std::int64_t record : c.needles) place(bytes, record);
        for (const std::int64_t record : c.deletedNeedles) {
            // The deleted record goes in first, as it would otherwise overwrite the needle. The
            // search must pass over it and find the one in the last record.
            bytes.replace(static_cast<size_t>(record - 1) * kRecordSize, kRecordSize, deleted);
            place(bytes, record);
        }
        bytes.append(c.tail, 'x');
        WriteBytes("JYUSHO.DAT", bytes);
        AddressFile file;
        ASSERT_TRUE(file.Open("JYUSHO.DAT"));
        for (const int parts : {1, 2, 4}) {
            SCOPED_TRACE(std::to_string(c.recordNo) + " in " + std::to_string(parts) + " parts");
            const SearchResult found = FindTextInParts(file, "needle", c.from, {}, parts);
            EXPECT_EQ(found.status, c.status);
            EXPECT_EQ(found.recordNo, c.recordNo);
        }
    }
}

// The answer false to the first report ends the whole search: the result names record 256, the
// last of the first block, and no other part may report after that.
TEST_F(RecordBlocksTest, ASearchInPartsStopsWhereItIsAskedTo)
{
    // The first report comes after the first block; the parts after it are stopped too.
    WriteBytes("JYUSHO.DAT", RandomRecords(16 * kWindowRecords));
    AddressFile file;
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    std::vector<std::int64_t> told;
    const SearchResult found = FindTextInParts(
        file, "not in random bytes at all", 1,
        [&](std::int64_t at) {
            told.push_back(at);
            return false;
        },
        4);
    EXPECT_EQ(found.status, SearchResult::Stopped);
    EXPECT_EQ(found.recordNo, 256);
    EXPECT_EQ(told, std::vector<std::int64_t>{256});
}

TEST_F(RecordBlocksTest, AListPagedInPartsShowsThePagesOfOneScan)
{
    // Matches spread thinly, then crowded where the parts meet, so that pages fill in the
    // first part, across a part's end and inside a later part.
    const std::int64_t count = 16 * kWindowRecords + 1000;
    const std::string other = RecordBytes(NamedFields("name")), match = RecordBytes(NamedFields("match"));
    std::mt19937 random(11);
    std::string base;
    base.reserve(static_cast<size_t>(count) * kRecordSize + 100);
    for (std::int64_t i = 1; i <= count; ++i) {
        // Crowded are the 199 records before the last one of each run of four windows, and the 699
        // that follow the eighth window, where the later parts begin.
        const bool crowded = i % (4 * kWindowRecords) > 4 * kWindowRecords - 200 ||
                             (i > 8 * kWindowRecords && i < 8 * kWindowRecords + 700);
        // A number is drawn only for records outside the crowded stretches; about one in a
        // thousand of those becomes a match.
        base += crowded || random() % 1000 == 0 ? match : other;
    }
    const SelectionConditions conditions = SelectionConditions::FromTexts("", "", "", "", "match", "");
    for (const size_t tail : {size_t{0}, size_t{100}}) {
        WriteBytes("JYUSHO.DAT", base + std::string(tail, 'x'));
        AddressFile file;
        ASSERT_TRUE(file.Open("JYUSHO.DAT"));
        const auto pages = [&](int parts) {
            std::vector<std::tuple<std::vector<std::int32_t>, bool, bool, std::int32_t>> seen;
            // The limit of 100 pages ends the loop should more stay true forever. The loop never
            // sets current itself; each call moves it on to where the next page starts.
            for (std::int32_t current = 0; seen.size() < 100;) {
                const ListPage page = FillListPageInParts(file, conditions, current, {}, parts);
                EXPECT_EQ(page.lines.size(), page.LineRecordNo.size());
                // Taken after the call, so that the place where a page stopped is compared along
                // with its lines and flags.
                seen.emplace_back(page.LineRecordNo, page.more, page.readFailed, current);
                if (!page.more) break;
            }
            return seen;
        };
        const auto single = pages(1);
        // Makes sure that the list is long enough for pages to begin in several places; a single
        // page would prove little about the parts.
        EXPECT_GT(single.size(), 4u);
        EXPECT_EQ(std::get<2>(single.back()), tail > 0);
        EXPECT_EQ(pages(2), single) << tail;
        EXPECT_EQ(pages(4), single) << tail;
    }
}
