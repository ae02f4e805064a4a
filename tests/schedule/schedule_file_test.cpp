#include "schedule/schedule_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "core/cp932.h"
#include "schedule/schedule_line.h"
#include "tests/support/test_world.h"

namespace {

using Lines = std::vector<std::string>;

class ScheduleFileTest : public TempDirTest {};

TEST_F(ScheduleFileTest, LoadSortsRecordsIntoSectionsAndKeepsAnniversaries)
{
    WriteCp932Lines("S",
                    {"1999/01/02 above", "", kAppointmentMarker, "1999/01/01 a", kXdayMarker, "2000/01/01 x",
                     kAnniversaryMarker, "1970/05/05 birthday", kAppointmentMarker, "1999/03/03 b"});
    const ScheduleContent content = LoadSchedule("S");
    EXPECT_EQ(content.appointments.Texts(), (Lines{"1999/01/02 above", "1999/01/01 a", "1999/03/03 b"}));
    EXPECT_EQ(content.xdays.Texts(), (Lines{"2000/01/01 x"}));
    EXPECT_EQ(content.anniversaries.Texts(), (Lines{"1970/05/05 birthday"}));
    EXPECT_TRUE(content.anniversariesAfterXdays);
}

TEST_F(ScheduleFileTest, MissingFileGivesEmptyLists)
{
    const ScheduleContent content = LoadSchedule("none");
    EXPECT_TRUE(content.appointments.empty());
    EXPECT_TRUE(content.xdays.empty());
    EXPECT_TRUE(content.anniversaries.empty());
}

TEST(InsertSortedTest, ReturnsThePlaceOfTheNewLine)
{
    ScheduleList list;
    for (const char* line : {"1999/02/01 b", "1999/01/01 a", "1999/03/01 c", "1999/02/01 b"}) {
        const size_t place = list.InsertSorted(line);
        ASSERT_LT(place, list.size());
        EXPECT_EQ(list.Text(place), line);
    }
    EXPECT_EQ(list.Texts(), (Lines{"1999/01/01 a", "1999/02/01 b", "1999/02/01 b", "1999/03/01 c"}));
}

TEST_F(ScheduleFileTest, AppendWritesMarkerAndRecordEachTime)
{
    ASSERT_TRUE(AppendAppointment("S", "1999/12/25 a"));
    ASSERT_TRUE(AppendAppointment("S", " b"));
    EXPECT_EQ(ReadBytes("S"), EncodeLines({kAppointmentMarker, "1999/12/25 a", kAppointmentMarker, " b"}));
}

TEST_F(ScheduleFileTest, AppendAfterALastLineWithoutLineEndStartsANewLine)
{
    WriteBytes("S", "1999/01/01 a");
    ASSERT_TRUE(AppendAppointment("S", "1999/02/02 b"));
    EXPECT_EQ(ReadBytes("S"), "1999/01/01 a\r\n" + EncodeLines({kAppointmentMarker, "1999/02/02 b"}));
}

TEST_F(ScheduleFileTest, RewriteWritesOneMarkerPerSectionAndSkipsEmptyRecords)
{
    WriteCp932Lines("S", {kAppointmentMarker, "1999/02/01 b", kAppointmentMarker, "1999/01/01 a", kXdayMarker,
                          "2000/01/01 x"});
    ScheduleContent content = LoadSchedule("S");
    SortScheduleLists(content);
    content.xdays.push_back("");
    ASSERT_TRUE(SaveSchedule("S", LoadSchedule("S").source, content));
    EXPECT_EQ(ReadCp932Lines("S"),
              (Lines{kAppointmentMarker, "1999/01/01 a", "1999/02/01 b", kXdayMarker, "2000/01/01 x"}));
}

TEST_F(ScheduleFileTest, RewriteOfALargeFileWritesEachSectionAsAStableSortOfItsTexts)
{
    // Enough records for the sort to split them among threads, with equal texts in different
    // bytes (the two codes of "∵"), repeated records and bytes that decode to U+FFFD.
    std::mt19937 random(5);
    const std::vector<std::string> pieces = {"1999/0",   "1",        "2",        "~",    " ",
                                             "\x81\xE6", "\x87\x9A", "\x91\xE6", "\xB1", "\x80"};
    std::vector<std::string> sections[2];
    std::string file;
    for (int section = 0; section < 2; ++section) {
        file += EncodeCp932(section == 0 ? kAppointmentMarker : kXdayMarker) + "\r\n";
        for (int i = 0; i < 70000; ++i) {
            std::string record = "2000";
            for (size_t n = random() % 12; n > 0; --n) record += pieces[random() % pieces.size()];
            sections[section].push_back(record);
            file += record + "\r\n";
        }
    }
    WriteBytes("S", file);
    ScheduleContent content = LoadSchedule("S");
    SortScheduleLists(content);
    ASSERT_TRUE(SaveSchedule("S", content.source, content));
    std::string expected;
    for (int section = 0; section < 2; ++section) {
        std::stable_sort(
            sections[section].begin(), sections[section].end(),
            [](const std::string& a, const std::string& b) { return CompareCp932AsText(a, b) < 0; });
        expected += EncodeCp932(section == 0 ? kAppointmentMarker : kXdayMarker) + "\r\n";
        for (const std::string& record : sections[section]) expected += record + "\r\n";
    }
    EXPECT_TRUE(ReadBytes("S") == expected);
}

TEST_F(ScheduleFileTest, EmptyListsWriteTheTwoMarkers)
{
    ASSERT_TRUE(SaveSchedule("S", {}, {}));
    EXPECT_EQ(ReadBytes("S"), EncodeLines({kAppointmentMarker, kXdayMarker}));
}

TEST_F(ScheduleFileTest, RewriteKeepsTheAnniversarySectionBehindItsSection)
{
    for (bool afterXdays : {false, true}) {
        SCOPED_TRACE(afterXdays);
        const Lines anniversary = {kAnniversaryMarker, "1970/05/05 birthday", "1980/06/06 wedding"};
        Lines file = {kAppointmentMarker, "1999/01/01 a"};
        if (!afterXdays) file.insert(file.end(), anniversary.begin(), anniversary.end());
        file.insert(file.end(), {kXdayMarker, "2000/01/01 x"});
        if (afterXdays) file.insert(file.end(), anniversary.begin(), anniversary.end());
        WriteCp932Lines("S", file);
        const ScheduleContent loaded = LoadSchedule("S");
        ASSERT_TRUE(SaveSchedule("S", loaded.source, loaded));
        EXPECT_EQ(ReadCp932Lines("S"), file);
    }
}

TEST_F(ScheduleFileTest, AppointmentAppendedWhileLoadedSurvivesTheRewrite)
{
    WriteCp932Lines("S", {kAppointmentMarker, "1999/01/01 a", "1999/03/01 c", kXdayMarker, "2000/01/01 x"});
    const ScheduleContent loaded = LoadSchedule("S");
    ScheduleContent edited = loaded;
    edited.appointments.Remove(1);           // "1999/03/01 c" deleted in the window
    edited.xdays.push_back("2001/01/01 y");  // added in the window
    // Meanwhile the entry window appends, also a copy of a line that is already there.
    ASSERT_TRUE(AppendAppointment("S", "1999/02/01 b"));
    ASSERT_TRUE(AppendAppointment("S", "1999/01/01 a"));
    ASSERT_TRUE(SaveSchedule("S", loaded.source, edited));
    EXPECT_EQ(ReadCp932Lines("S"), (Lines{kAppointmentMarker, "1999/01/01 a", "1999/01/01 a", "1999/02/01 b",
                                          kXdayMarker, "2000/01/01 x", "2001/01/01 y"}));
}

TEST_F(ScheduleFileTest, ALargeFileCutShortWhileLoadedIsWrittenBackWhole)
{
    // Over a megabyte, so that the load maps the file instead of reading it.
    Lines lines = {kAppointmentMarker};
    for (int i = 0; i < 60000; ++i) lines.push_back("1999/01/01 予定 " + std::to_string(i));
    lines.push_back(kXdayMarker);
    WriteCp932Lines("S", lines);
    const ScheduleContent loaded = LoadSchedule("S");
    ASSERT_TRUE(AppendAppointment("S", "1999/02/02 cut"));  // the entry window
    ASSERT_EQ(::truncate("S", 0), 0);                       // another program, as an editor may
    ASSERT_TRUE(AppendAppointment("S", "1999/03/03 kept"));
    ASSERT_TRUE(SaveSchedule("S", loaded.source, loaded));
    lines.insert(lines.end() - 1, "1999/03/03 kept");
    EXPECT_EQ(ReadCp932Lines("S"), lines);
}

// Gives back the leases this process holds on path, behind their owners' backs.
void DropLeases(const std::string& path)
{
    const std::string target = std::filesystem::absolute(path).string();
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).string() == target)
            ::fcntl(std::stoi(entry.path().filename().string()), F_SETLEASE, F_UNLCK);
    }
}

TEST_F(ScheduleFileTest, ALargeFileThatLosesPagesAllTheSameIsNotWrittenBack)
{
    // As when the lease ran out while the process was stopped: the file is cut short with
    // no copy made first, and the records read turn into zeros instead of ending the process.
    Lines lines = {kAppointmentMarker};
    for (int i = 0; i < 60000; ++i) lines.push_back("1999/01/01 予定 " + std::to_string(i));
    WriteCp932Lines("S", lines);
    const ScheduleContent loaded = LoadSchedule("S");
    DropLeases("S");
    ASSERT_EQ(::truncate("S", 0), 0);
    WriteBytes("S", "1999/05/05 new\r\n");
    EXPECT_EQ(loaded.appointments.FileBytes(59999).find_first_not_of('\0'), std::string_view::npos);
    EXPECT_TRUE(loaded.source.bytes->Lost());
    const FileResult saved = SaveSchedule("S", loaded.source, loaded);
    EXPECT_FALSE(saved.ok);
    EXPECT_NE(saved.error.find("読み込めない"), std::string::npos);
    EXPECT_EQ(ReadBytes("S"), "1999/05/05 new\r\n");
}

TEST_F(ScheduleFileTest, LinesAddedMeanwhileInOtherWaysSurviveToo)
{
    struct Case {
        const char* name;
        std::string before, after;  // the file at load and at save
        Lines expected;
    };
    const std::string x = EncodeLines({kXdayMarker});
    const std::vector<Case> cases = {
        // Appended without a marker: the line belongs to the section the file ended in.
        {"append continues the section",
         "1999/01/01 a\r\n" + x + "2000/01/01 x\r\n",
         "1999/01/01 a\r\n" + x + "2000/01/01 x\r\n2000/02/02 y\r\n",
         {kAppointmentMarker, "1999/01/01 a", kXdayMarker, "2000/01/01 x", "2000/02/02 y"}},
        // The last line had no line end, so the append began with one.
        {"last line without line end",
         "1999/01/01 a",
         "1999/01/01 a\r\n" + EncodeLines({kAppointmentMarker, "1999/02/02 b"}),
         {kAppointmentMarker, "1999/01/01 a", "1999/02/02 b", kXdayMarker}},
        // A CR LF split between the load and the append.
        {"split line end",
         "1999/01/01 a\r",
         "1999/01/01 a\r\n1999/02/02 b\r\n",
         {kAppointmentMarker, "1999/01/01 a", "1999/02/02 b", kXdayMarker}},
        // Rewritten elsewhere with a line inserted in the middle and one removed.
        {"rewritten",
         "1999/01/01 a\r\n1999/03/03 c\r\n",
         "1999/01/01 a\r\n1999/02/02 b\r\n",
         {kAppointmentMarker, "1999/01/01 a", "1999/02/02 b", "1999/03/03 c", kXdayMarker}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes("S", c.before);
        const ScheduleContent loaded = LoadSchedule("S");
        WriteBytes("S", c.after);
        ASSERT_TRUE(SaveSchedule("S", loaded.source, loaded));
        EXPECT_EQ(ReadCp932Lines("S"), c.expected);
    }
}

TEST_F(ScheduleFileTest, ALineAddedMeanwhileInAnotherCodeOfTheSameTextIsKeptAsItsBytes)
{
    // The two codes of "∵" (0x81E6, 0x879A) decode alike: a line added in the other code is a
    // line of its own, written back as its bytes.
    WriteBytes("S", "1999/01/01 \x81\xE6\r\n");
    const ScheduleContent loaded = LoadSchedule("S");
    WriteBytes("S", "1999/01/01 \x87\x9A\r\n1999/01/01 \x81\xE6\r\n");
    ASSERT_TRUE(SaveSchedule("S", loaded.source, loaded));
    EXPECT_EQ(ReadBytes("S"), EncodeCp932(kAppointmentMarker) +
                                  "\r\n1999/01/01 \x81\xE6\r\n1999/01/01 \x87\x9A\r\n" +
                                  EncodeCp932(kXdayMarker) + "\r\n");
}

TEST_F(ScheduleFileTest, NothingBeyondTheOldLimitsIsDropped)
{
    Lines file = {kAppointmentMarker};
    for (int i = 0; i < 4000; ++i) file.push_back("1999/01/01 record " + std::to_string(10000 + i));
    file.push_back(kXdayMarker);
    for (int i = 0; i < 1500; ++i) file.push_back("2000/01/01 xday " + std::to_string(10000 + i));
    WriteCp932Lines("S", file);
    const ScheduleContent loaded = LoadSchedule("S");
    EXPECT_EQ(loaded.appointments.size(), 4000u);
    EXPECT_EQ(loaded.xdays.size(), 1500u);
    ASSERT_TRUE(SaveSchedule("S", loaded.source, loaded));
    EXPECT_EQ(ReadCp932Lines("S"), file);
}

TEST_F(ScheduleFileTest, FailedRewriteLeavesTheOldFile)
{
    ASSERT_EQ(::mkdir("S", 0755), 0);  // a directory cannot be replaced by a file
    const FileResult result = SaveSchedule("S", {}, {});
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
}

TEST_F(ScheduleFileTest, AFileThatCannotBeReadAtSaveIsNotWrittenOver)
{
    WriteCp932Lines("S", {kAppointmentMarker, "1999/01/01 a"});
    ScheduleContent content = LoadSchedule("S");
    ASSERT_EQ(::unlink("S"), 0);
    ASSERT_EQ(::mkfifo("S", 0644), 0);  // there, but not a file that can be read
    const FileResult result = SaveSchedule("S", content.source, content);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("読み込めない"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat("S", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ScheduleFileTest, BrokenFilesLoadWithoutCrashing)
{
    WriteBytes("S", std::string("1999/01/01 cr\r1999/01/02 lf\nab\r\n\xff\xfe\x80\r\n") +
                        EncodeLines({kXdayMarker}) + std::string(5, '\0'));
    ScheduleContent content = LoadSchedule("S");
    EXPECT_EQ(content.appointments.size(), 4u);
    EXPECT_EQ(content.appointments.Text(0), "1999/01/01 cr");
    EXPECT_EQ(content.appointments.Text(2), "ab");
    EXPECT_EQ(content.xdays.Texts(), (Lines{std::string(5, '\0')}));

    std::string many;
    for (int i = 0; i < 100000; ++i) many += i % 2 ? "x\n" : "\x81";
    WriteBytes("S", many);
    content = LoadSchedule("S");
    EXPECT_EQ(content.appointments.size(), 50000u);
    ASSERT_TRUE(SaveSchedule("S", content.source, content));
}

TEST(ScheduleLineTest, BuildSplitAndPast)
{
    EXPECT_EQ(BuildScheduleLine("1999/12/28", "2000/01/03", "旅行"), "1999/12/28~2000/01/03 旅行");
    EXPECT_EQ(BuildScheduleLine("1999/12/25", "", ""), "1999/12/25 ");
    EXPECT_EQ(BuildScheduleLine("", "", "内容"), " 内容");
    EXPECT_EQ(BuildScheduleLine("1999/12/25", "", "a\nb\r\nc\rd\n\n\n\ne"), "1999/12/25 a b c d    e");
    EXPECT_EQ(BuildScheduleLine("1999/03/1\n", "", "x"), "1999/03/1  x");

    const ScheduleLineParts range = SplitScheduleLine("1999/12/28~2000/01/03 旅行");
    EXPECT_EQ(range.firstDate, "1999/12/28");
    EXPECT_EQ(range.lastDate, "2000/01/03");
    EXPECT_EQ(range.content, "旅行");
    const ScheduleLineParts single = SplitScheduleLine("1999/12/25 会議");
    EXPECT_EQ(single.lastDate, "");
    EXPECT_EQ(single.content, "会議");
    EXPECT_EQ(SplitScheduleLine("ab").content, "");

    EXPECT_TRUE(IsPastLine("1999/12/24 a", "1999/12/25"));
    EXPECT_FALSE(IsPastLine("1999/12/25 b", "1999/12/25"));
    EXPECT_FALSE(IsPastLine("1999/12/20~1999/12/26 c", "1999/12/25"));
    EXPECT_TRUE(IsPastLine("1999/12/20~1999/12/24 d", "1999/12/25"));
    EXPECT_FALSE(IsPastLine("* 1999/01/01", "1999/12/25"));
}

}  // namespace
