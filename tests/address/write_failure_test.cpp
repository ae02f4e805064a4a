/*
 * Checks that CSV import and export leave only whole records and whole lines behind when the disk
 * fails them, and that the message gives the count that really remained. Write errors come from a
 * lowered file size limit, a read error from a file under /proc, and sync errors from a hook that
 * is told the descriptor being synced. Each test queues its dialog answers, runs the job and then
 * compares file and messages. The limit and the hook act on the whole process, so both are undone
 * when their scope or test ends.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <string>

#include "address/address_conversion.h"
#include "core/write_target.h"
#include "tests/address/address_fixture.h"
#include "tests/support/test_world.h"

namespace {

// Makes every write past a file size fail (as on a full disk) for the length of a test.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default this signal ends the process when a write passes the limit. Once it is
        // ignored, the write fails with an error that the code under test can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Starts from the old values so that only the soft limit changes. An untouched hard limit
        // is what lets the destructor raise the soft one again without privileges.
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

class WriteFailureTest : public WorldTest {
protected:
    AddressFile file;
    AddressBook book{world.context, file};
};

}  // namespace

TEST_F(WriteFailureTest, ImportThatFailsHalfwayKeepsWholeRecordsAndSaysHowFar)
{
    std::string csv;
    // The third column is the name, so each name equals its row number and the number of the
    // record it becomes.
    for (int i = 1; i <= 5000; ++i) csv += ",," + std::to_string(i) + "\r\n";
    WriteBytes("IN.CSV", csv);
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    {
        // Records are 512 bytes, so 3000 fit and the next is cut after 100. The block ends the
        // limit before the results are checked.
        FileSizeLimit limit(3000 * 512 + 100);
        world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
        ImportCsvFile(book, "IN.CSV");
    }
    EXPECT_EQ(file.RecordCount(), 3000);
    EXPECT_EQ(file.Length(), 3000 * 512) << "the record cut by the limit is taken back";
    EXPECT_EQ(NameOf(file, 3000), "3000");
    ASSERT_EQ(world.dialogs.messages.size(), 2u);
    EXPECT_EQ(world.dialogs.messages[1].text, "住所ﾌｧｲﾙに書き込めません。3000件追加しました(3000行目まで)。");
    // The book is left on the last record that was really written.
    EXPECT_EQ(world.state.CurrentRecordNo, 3000);
    EXPECT_EQ(book.fields[AddressField::Name], "3000");
}

TEST_F(WriteFailureTest, ImportOfAFileThatCannotBeReadSaysSoAndAddsNothing)
{
    // The kernel lists this file as a plain empty file, but reading it from the start fails.
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    ImportCsvFile(book, "/proc/self/mem");
    EXPECT_EQ(file.RecordCount(), 0);
    // The whole list is compared, so a closing count after the read error would fail the test.
    EXPECT_EQ(world.dialogs.Texts(), (std::vector<std::string>{"CSV読み込みますか", "ﾌｧｲﾙが読めません。"}));
}

TEST_F(WriteFailureTest, ExportThatFailsLeavesWholeLinesOnly)
{
    std::string records;
    for (int i = 0; i < 40000; ++i) records += RecordBytes(NamedFields("name " + std::to_string(i)));
    // Written before the limit is set, since 40000 records of 512 bytes are far larger than it
    // allows.
    WriteBytes("JYUSHO.DAT", records);
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    std::string target = "OUT.CSV";
    {
        FileSizeLimit limit(1500000);
        world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
        ExportCsvFile(book, target);
    }
    const std::string csv = ReadBytes("OUT.CSV");
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
    const size_t lines = ReadCp932Lines("OUT.CSV").size();
    EXPECT_LT(lines, 40000u);
    ASSERT_EQ(world.dialogs.messages.size(), 2u);
    // The count reported must equal the lines found in the file, one for each record.
    EXPECT_EQ(world.dialogs.messages[1].text,
              "CSVﾌｧｲﾙに書き込めません。" + std::to_string(lines) + "件出力しました。");
}

namespace {

// The syncs of the address file and of the CSV file during a test; a test may make the
// address file's syncs fail.
int addressSyncs = 0;
int csvSyncs = 0;
bool failAddressSyncs = false;

// Finds out which file a descriptor belongs to by reading its link under /proc, and compares only
// the last part of the path. The result is an error number, or 0 for success. A descriptor whose
// link cannot be read gets an empty name, is not counted and succeeds.
int WatchSync(int fd)
{
    char target[PATH_MAX];
    // readlink adds no terminating zero, so the text is built from the returned length.
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    const std::string name =
        n > 0 ? std::filesystem::path(std::string(target, static_cast<size_t>(n))).filename().string() : "";
    if (name == "JYUSHO.DAT") {
        ++addressSyncs;
        return failAddressSyncs ? EIO : 0;
    }
    if (name == "OUT.CSV") ++csvSyncs;
    return 0;
}

class BatchSyncTest : public WriteFailureTest {
protected:
    void SetUp() override
    {
        WriteFailureTest::SetUp();
        // These are globals and would otherwise carry their counts into the next test.
        addressSyncs = csvSyncs = 0;
        failAddressSyncs = false;
        WatchSyncsForTests(&WatchSync);
    }
    void TearDown() override
    {
        WatchSyncsForTests(nullptr);
        WriteFailureTest::TearDown();
    }
};

}  // namespace

// A batch job puts its records on the disk once, at its end, however many blocks it writes.
TEST_F(BatchSyncTest, ImportAndExportSyncOnceAtTheirEnd)
{
    std::string csv;
    for (int i = 1; i <= 3000; ++i) csv += ",," + std::to_string(i) + "\r\n";
    WriteBytes("IN.CSV", csv);
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    // Two answers for the import and two for the export.
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok, DialogAnswer::Ok, DialogAnswer::Ok};
    ImportCsvFile(book, "IN.CSV");
    EXPECT_EQ(file.RecordCount(), 3000);
    EXPECT_EQ(addressSyncs, 1);
    std::string target = "OUT.CSV";
    ExportCsvFile(book, target);
    EXPECT_EQ(ReadCp932Lines("OUT.CSV").size(), 3000u);
    EXPECT_EQ(csvSyncs, 1);
}

TEST_F(BatchSyncTest, AnImportWhoseSyncFailsIsTakenBackWhole)
{
    WriteBytes("JYUSHO.DAT", RecordBytes(NamedFields("before")));
    std::string csv;
    for (int i = 1; i <= 1000; ++i) csv += ",," + std::to_string(i) + "\r\n";
    WriteBytes("IN.CSV", csv);
    ASSERT_TRUE(file.Open("JYUSHO.DAT"));
    // Set only after the file is open, so that just the import meets the failure.
    failAddressSyncs = true;
    world.dialogs.answers = {DialogAnswer::Ok, DialogAnswer::Ok};
    ImportCsvFile(book, "IN.CSV");
    failAddressSyncs = false;
    // All 1000 rows had room, but without the sync none can be relied on, so the file goes back to
    // its one earlier record. A write cut short by the size limit, by contrast, keeps the complete
    // records.
    EXPECT_EQ(file.Length(), 512);
    EXPECT_EQ(NameOf(file, 1), "before");
    ASSERT_EQ(world.dialogs.messages.size(), 2u);
    EXPECT_EQ(world.dialogs.messages[1].text, "住所ﾌｧｲﾙに書き込めません。0件追加しました(0行目まで)。");
}
