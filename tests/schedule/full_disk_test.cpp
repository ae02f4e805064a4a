// Schedule and archive writes into a full file system fail visibly and keep the old file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "schedule/archive.h"
#include "schedule/schedule_file.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_world.h"

using ScheduleFullDiskTest = TempDirTest;

TEST_F(ScheduleFullDiskTest, FailedWritesKeepTheOldFile)
{
    FullDisk disk(directory + "/disk");
    ASSERT_EQ(::chdir(disk.Path().c_str()), 0);  // the archive lives in the working directory
    const std::string schedule = "SCHEDULE.TXT";
    ScheduleContent content;
    for (int i = 0; i < 3000; ++i)
        content.appointments.push_back("1999/01/01 過ぎた予定" + std::to_string(i));
    ScheduleList past = content.appointments;
    const std::string longLine = "1999/01/01 " + std::string(20000, 'x');
    const std::string bigText(70000, 'a');

    const std::pair<const char*, std::function<FileResult()>> writes[] = {
        {"SaveSchedule", [&] { return SaveSchedule(schedule, LoadedBytes{}, content); }},
        {"ArchivePast",
         [&] {
             size_t moved = 99;
             const FileResult result = ArchivePast(past, "2000/01/01", &moved);
             EXPECT_EQ(moved, 0u);
             EXPECT_EQ(past.size(), 3000u) << "nothing leaves the list";
             return result;
         }},
        {"ArchiveLine", [&] { return ArchiveLine(longLine); }},
        {"WriteArchiveText", [&] { return WriteArchiveText(bigText, ReadArchive()); }},
    };
    for (const off_t leave : {off_t{0}, off_t{8192}}) {
        for (const auto& [name, write] : writes) {
            SCOPED_TRACE(std::string(name) + " with " + std::to_string(leave) + " bytes free");
            WriteBytes(schedule, "old\r\n");
            WriteBytes(kArchiveFileName, "1998/01/01 old\r\n");
            disk.FillLeaving(leave);
            const FileResult result = write();
            EXPECT_FALSE(result.ok);
            EXPECT_FALSE(result.error.empty());
            EXPECT_EQ(ReadBytes(schedule), "old\r\n");
            EXPECT_EQ(ReadBytes(kArchiveFileName), "1998/01/01 old\r\n");
            EXPECT_EQ(disk.Names(), (std::set<std::string>{schedule, kArchiveFileName}));
            disk.Free();
        }
    }
    ASSERT_EQ(::chdir(directory.c_str()), 0);
}
