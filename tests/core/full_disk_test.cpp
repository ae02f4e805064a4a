// Saving into a full file system fails visibly, keeps the old file as it was and leaves no
// temporary file behind: on the write seam's full folder (any user) and, where the tests may
// mount one, on a real full tmpfs.
#include "tests/support/full_disk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

#include "core/line_file.h"
#include "tests/support/small_file_system.h"
#include "tests/support/test_world.h"

namespace {

class FullDiskTest : public TempDirTest {
protected:
    // Runs every writer against a disk that is full, or full but for 8192 bytes.
    // fill(leave) fills the disk, free() empties it again; extra names what else the folder holds.
    void ExpectFailedWritesKeepTheOldFile(const std::string& folder, const std::function<void(off_t)>& fill,
                                          const std::function<void()>& free,
                                          const std::function<std::set<std::string>()>& names,
                                          const std::set<std::string>& expectedNames)
    {
        const std::string path = folder + "/data.txt";
        const std::string bigText(40000, 'n');
        const std::vector<std::string> manyLines(4000, "いっぱいの行");  // about 56 KB in CP932
        const std::pair<const char*, std::function<FileResult()>> writes[] = {
            {"WriteFileAtomic", [&] { return WriteFileAtomic(path, bigText); }},
            {"WriteLinesAtomic", [&] { return WriteLinesAtomic(path, manyLines); }},
            {"AppendLines", [&] { return AppendLines(path, manyLines); }},
            {"AppendBytes", [&] { return AppendBytes(path, bigText); }},
        };
        for (const off_t leave : {off_t{0}, off_t{8192}}) {
            for (const auto& [name, write] : writes) {
                SCOPED_TRACE(std::string(name) + " with " + std::to_string(leave) + " bytes free");
                ASSERT_TRUE(WriteFileAtomic(path, "old\r\n"));
                fill(leave);
                const FileResult result = write();
                EXPECT_FALSE(result.ok);
                EXPECT_NE(result.error.find("data.txt"), std::string::npos) << result.error;
                EXPECT_EQ(ReadBytes(path), "old\r\n");
                EXPECT_EQ(names(), expectedNames);
                free();
            }
        }
    }
};

TEST_F(FullDiskTest, FailedWritesKeepTheOldFileAndLeaveNoTemporaryFile)
{
    FullDisk disk(directory + "/disk");
    for (const int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(error == ENOSPC ? "ENOSPC" : "EIO");
        ExpectFailedWritesKeepTheOldFile(
            disk.Path(), [&](off_t leave) { disk.FillLeaving(leave, error); }, [&] { disk.Free(); },
            [&] { return disk.Names(); }, {"data.txt"});
    }
}

TEST_F(FullDiskTest, OnARealFullTmpfsToo)
{
    SmallFileSystem disk(directory + "/disk");
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root: " << disk.Error();
    ExpectFailedWritesKeepTheOldFile(
        disk.Path(), [&](off_t leave) { ASSERT_TRUE(disk.FillLeaving(leave)); },
        [&] { ASSERT_TRUE(RemoveFile(disk.Path() + "/filler")); }, [&] { return disk.Names(); },
        {"data.txt", "filler"});
}

}  // namespace
