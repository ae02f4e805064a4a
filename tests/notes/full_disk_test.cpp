// Saving the idea notes or a diary page into a full file system fails visibly and keeps the
// old file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "notes/diary_page.h"
#include "notes/idea_notes_file.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_world.h"

using NotesFullDiskTest = TempDirTest;

TEST_F(NotesFullDiskTest, FailedSavesKeepTheOldFile)
{
    FullDisk disk(directory + "/disk");
    ASSERT_EQ(::chdir(disk.Path().c_str()), 0);  // diary pages are named without a folder
    const std::string page = "19991225.NIK";
    const std::vector<std::string> notes(5000, "たくさんのメモ");
    const std::string diary(30000, 'n');

    const std::pair<const char*, std::function<FileResult()>> writes[] = {
        {"WriteIdeaNotes", [&] { return WriteIdeaNotes(notes); }},
        {"WriteDiaryPage", [&] { return WriteDiaryPage(page, diary + "\n" + diary); }},
    };
    for (const off_t leave : {off_t{0}, off_t{8192}}) {
        for (const auto& [name, write] : writes) {
            SCOPED_TRACE(std::string(name) + " with " + std::to_string(leave) + " bytes free");
            WriteBytes(kIdeaNotesFile, "old\r\n");
            WriteBytes(page, "old page");
            disk.FillLeaving(leave);
            const FileResult result = write();
            EXPECT_FALSE(result.ok);
            EXPECT_FALSE(result.error.empty());
            EXPECT_EQ(ReadBytes(kIdeaNotesFile), "old\r\n");
            EXPECT_EQ(ReadBytes(page), "old page");
            EXPECT_EQ(disk.Names(), (std::set<std::string>{kIdeaNotesFile, page}));
            disk.Free();
        }
    }
    ASSERT_EQ(::chdir(directory.c_str()), 0);
}
