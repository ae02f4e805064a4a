// Saving the idea notes or a diary page into a full file system fails visibly and keeps the
// old file.
#include "tests/support/full_disk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "notes/diary_page.h"
#include "notes/idea_notes_file.h"
#include "tests/support/test_world.h"

using NotesFullDiskTest = TempDirTest;

TEST_F(NotesFullDiskTest, FailedSavesKeepTheOldFile)
{
    FullDisk disk(directory + "/disk");
    ASSERT_EQ(::chdir(disk.Path().c_str()), 0);  // diary pages are named without a folder
    const std::string page = "19991225.NIK";
    const std::vector<std::string> notes(5000, "たくさんのメモ");
    const std::string diary(30000, 'n');

    ExpectWritesFailOnFullDisk(
        disk,
        {
            {"WriteIdeaNotes", [&] { return WriteIdeaNotes(notes); }},
            {"WriteDiaryPage", [&] { return WriteDiaryPage(page, diary + "\n" + diary); }},
        },
        {{kIdeaNotesFile, "old\r\n"}, {page, "old page"}});
    ASSERT_EQ(::chdir(directory.c_str()), 0);
}
