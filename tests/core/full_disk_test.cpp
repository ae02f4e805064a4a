// Saving into a full file system fails visibly, keeps the old file as it was and leaves no
// temporary file behind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/line_file.h"
#include "tests/support/small_file_system.h"
#include "tests/support/test_world.h"

using FullDiskTest = TempDirTest;

TEST_F(FullDiskTest, FailedWritesKeepTheOldFileAndLeaveNoTemporaryFile)
{
    SmallFileSystem disk(directory + "/disk");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << disk.Error();
    const std::string path = disk.Path() + "/data.txt";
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
            ASSERT_TRUE(disk.FillLeaving(leave));
            const FileResult result = write();
            EXPECT_FALSE(result.ok);
            EXPECT_NE(result.error.find("data.txt"), std::string::npos) << result.error;
            EXPECT_EQ(ReadBytes(path), "old\r\n");
            EXPECT_EQ(disk.Names(), (std::set<std::string>{"data.txt", "filler"}));
            ASSERT_TRUE(RemoveFile(disk.Path() + "/filler"));
        }
    }
}
