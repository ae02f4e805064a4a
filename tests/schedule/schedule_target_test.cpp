// A configuration names the schedule file; a name that leads outside the working directory
// or to one of the program's other files is never written.
#include "schedule/schedule_target.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/app_state.h"
#include "schedule/schedule_file.h"
#include "tests/support/test_world.h"

namespace {

using ScheduleTargetTest = TempDirTest;

}  // namespace

TEST_F(ScheduleTargetTest, RefusesNamesOutsideTheFolderAndTheProgramsOwnFiles)
{
    std::filesystem::create_directory("inner");
    std::filesystem::current_path("inner");
    WriteBytes("../.bashrc", "keep");
    for (const char* own : {"TOMOKA.CFG", "JYUSHO.DAT", "TOMOKA.USR"}) WriteBytes(own, "keep");
    std::filesystem::create_symlink("TOMOKA.USR", "PLAN.TXT");
    ScheduleContent edited;
    edited.appointments = ScheduleList(std::vector<std::string>{"2026/01/01 a"});
    for (const std::string name : {"../.bashrc", "TOMOKA.CFG", "jyusho.dat", "OTHER.CFG", "PLAN.TXT"}) {
        const FileResult appended = AppendAppointment(name, "2026/01/01 a");
        const FileResult saved = SaveSchedule(name, LoadedBytes{}, edited);
        EXPECT_FALSE(appended) << name;
        EXPECT_FALSE(saved) << name;
        EXPECT_FALSE(saved.error.empty()) << name;
    }
    EXPECT_EQ(ReadBytes("../.bashrc"), "keep");
    for (const char* own : {"TOMOKA.CFG", "JYUSHO.DAT", "TOMOKA.USR"})
        EXPECT_EQ(ReadBytes(own), "keep") << own;
    EXPECT_FALSE(std::filesystem::exists("OTHER.CFG"));

    // A schedule in a sub-folder is the character's own.
    std::filesystem::create_directory("plans");
    EXPECT_TRUE(AppendAppointment("plans/SCHEDULE.TXT", "2026/01/01 a"));
    EXPECT_TRUE(SaveSchedule("SCHEDULE.TXT", LoadedBytes{}, edited));
    std::filesystem::current_path("..");
}

TEST_F(ScheduleTargetTest, RefusesTheFilesTheCharacterNamesForOtherUsesAndTheProgramsDotFiles)
{
    AppState state;
    state.config.WordFileName = "WORDS.TXT";
    state.config.LearnedFileName = "MINE.USR";
    state.config.FaceFiles[kFaceSleepy] = "faces/SLEEPY.BMP";
    state.words.farewell.voice = "BYE.WAV";
    state.words.shy.rows[3].voice = "SHY3.WAV";
    state.learned.rows[700].voice = "HELLO.WAV";
    const std::vector<std::string> others = FilesInOtherUse(state);
    std::filesystem::create_directory("faces");
    std::vector<std::string> kept = {"WORDS.TXT",    "MINE.USR",          "faces/SLEEPY.BMP",
                                     "BYE.WAV",      "SHY3.WAV",          "HELLO.WAV",
                                     ".tomoka.lock", ".tomoka-append-42", ".tomoka-42-Ab12Cd"};
    for (const std::string& name : kept) WriteBytes(name, "keep");
    std::filesystem::create_symlink("WORDS.TXT", "PLAN.TXT");
    std::filesystem::create_hard_link("BYE.WAV", "SOUND.TXT");
    ScheduleContent edited;
    edited.appointments = ScheduleList(std::vector<std::string>{"2026/01/01 a"});
    std::vector<std::string> names = kept;
    for (const char* other :
         {"words.txt", "./faces/../WORDS.TXT", "PLAN.TXT", "SOUND.TXT", ".TOMOKA.LOCK", ".tomoka-new"})
        names.push_back(other);
    for (const std::string& name : names) {
        const FileResult appended = AppendAppointment(name, "2026/01/01 a", others);
        const FileResult saved = SaveSchedule(name, LoadedBytes{}, edited, others);
        EXPECT_FALSE(appended) << name;
        EXPECT_FALSE(saved) << name;
        EXPECT_NE(saved.error.find("には予定を書き込みません"), std::string::npos) << saved.error;
    }
    for (const std::string& name : kept) EXPECT_EQ(ReadBytes(name), "keep") << name;
    EXPECT_FALSE(std::filesystem::exists(".tomoka-new"));
    EXPECT_TRUE(AppendAppointment("SCHEDULE.TXT", "2026/01/01 a", others));
}
