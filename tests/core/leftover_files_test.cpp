// What the start does with the notes and temporary files it finds: the folder may have been
// shared by a stranger, so a planted note, link or name must leave every file as it was.
#include "core/leftover_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "core/append_note.h"
#include "core/line_file.h"
#include "core/write_target.h"
#include "tests/support/test_world.h"

namespace {

namespace fs = std::filesystem;

// A process id that no process has any more.
pid_t EndedPid()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

std::string Absolute(const std::string& path)
{
    return RealPath(path).value_or("");
}

// A note as the program writes it for the file at path, between the lengths given.
std::string NoteFor(const std::string& path, long long before, long long after,
                    unsigned long long inodeShift = 0)
{
    const struct stat st = StatOf(path);
    return FormatAppendNote({static_cast<unsigned long long>(st.st_dev),
                             static_cast<unsigned long long>(st.st_ino) + inodeShift, before, after,
                             Absolute(path)});
}

// The test directory holds outside.txt and the working folder work/, which is the current
// directory; work/ holds TOMOKA.USR and a link to the outside file.
class LeftoverFilesTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        WriteBytes("outside.txt", std::string(93893, 'o'));
        fs::create_directory("work");
        fs::current_path("work");
        WriteBytes("TOMOKA.USR", std::string(118, 'u'));
        fs::create_symlink("../outside.txt", "LINK.TXT");
    }
    void TearDown() override
    {
        fs::current_path(directory);
        TempDirTest::TearDown();
    }
    std::string Outside() const { return directory + "/outside.txt"; }
};

}  // namespace

TEST_F(LeftoverFilesTest, AKilledAppendIsTakenBackToItsOldLength)
{
    // The note a running append keeps names its file exactly and the length it goes on to.
    WriteBytes("LOG.TXT", "old\r\n");
    {
        AppendSession append("LOG.TXT");
        ASSERT_TRUE(append.Write(std::string(5000, 'a')));
        const std::string note = ".tomoka-append-" + std::to_string(::getpid());
        const auto fields = ParseAppendNote(ReadBytes(note));
        ASSERT_TRUE(fields) << ReadBytes(note);
        EXPECT_EQ(fields->path, Absolute("LOG.TXT"));
        EXPECT_EQ(fields->inode, static_cast<unsigned long long>(StatOf("LOG.TXT").st_ino));
        EXPECT_EQ(fields->before, 5);
        EXPECT_EQ(fields->after, 5005);
        ASSERT_TRUE(append.Write(std::string(100, 'b')));
        EXPECT_EQ(ParseAppendNote(ReadBytes(note))->after, 5105);
        ASSERT_TRUE(append.Finish());
        EXPECT_FALSE(fs::exists(note));
    }
    EXPECT_EQ(RemoveStaleTemporaryFiles("."), 0);
    EXPECT_EQ(FileSize("LOG.TXT"), 5105);

    // The note a killed writer left: the file, cut short inside the append, goes back.
    const std::string note = ".tomoka-append-" + std::to_string(EndedPid());
    WriteBytes(note, NoteFor("LOG.TXT", 5, 20000));
    EXPECT_EQ(RemoveStaleTemporaryFiles("."), 1);
    EXPECT_EQ(ReadBytes("LOG.TXT"), "old\r\n");
    EXPECT_FALSE(fs::exists(note));
}

TEST_F(LeftoverFilesTest, APlantedNoteCutsNothingAndIsRemoved)
{
    const std::string usr = "TOMOKA.USR";
    // Each case plants the note at the path given.
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> cases = {
        {"a file outside the folder", [&](auto& n) { WriteBytes(n, NoteFor(Outside(), 0, 100000)); }},
        {"a link in the folder to a file outside",
         [&](auto& n) {
             const struct stat st = StatOf("LINK.TXT");
             WriteBytes(n, FormatAppendNote({st.st_dev, st.st_ino, 0, 100000, Absolute(".") + "/LINK.TXT"}));
         }},
        {"another file than the noted one", [&](auto& n) { WriteBytes(n, NoteFor(usr, 10, 200, 1)); }},
        {"a file grown past the noted end", [&](auto& n) { WriteBytes(n, NoteFor(usr, 10, 100)); }},
        {"a file whose append ended", [&](auto& n) { WriteBytes(n, NoteFor(usr, 10, 118)); }},
        {"lengths the wrong way round", [&](auto& n) { WriteBytes(n, NoteFor(usr, 200, 10)); }},
        {"a length of 20 digits",
         [&](auto& n) {
             std::string note = NoteFor(usr, 10, 200);
             note.replace(note.find(' ', note.find(' ') + 1) + 1, 20, "99999999999999999999");
             WriteBytes(n, note);
         }},
        {"the old note's form", [&](auto& n) { WriteBytes(n, "99999999999999999999\n" + Absolute(usr)); }},
        {"a short length", [&](auto& n) { WriteBytes(n, "5\n" + Absolute(usr)); }},
        {"an empty note", [&](auto& n) { WriteBytes(n, ""); }},
        {"bytes that are no note", [&](auto& n) { WriteBytes(n, std::string("TOMOKA-APPEND\n\0\xff", 16)); }},
        {"a link to a note outside",
         [&](auto& n) {
             WriteBytes("../note.txt", NoteFor(usr, 10, 200));
             fs::create_symlink("../note.txt", n);
         }},
        {"a note with a second name outside",
         [&](auto& n) {
             WriteBytes("../note2.txt", NoteFor(usr, 10, 200));
             fs::create_hard_link("../note2.txt", n);
         }},
        {"a pipe", [&](auto& n) { ASSERT_EQ(::mkfifo(n.c_str(), 0600), 0); }},
        {"a note of 3 GB",
         [&](auto& n) {
             WriteBytes(n, NoteFor(usr, 10, 200));
             ASSERT_EQ(::truncate(n.c_str(), 3LL << 30), 0);
         }},
    };
    for (const auto& [what, plant] : cases) {
        SCOPED_TRACE(what);
        const std::string note = ".tomoka-append-" + std::to_string(EndedPid());
        const auto before = FolderSnapshot(directory);
        plant(note);
        EXPECT_EQ(RemoveStaleTemporaryFiles("."), 1);
        EXPECT_FALSE(fs::exists(fs::symlink_status(note)));
        auto after = FolderSnapshot(directory);
        after.erase("note.txt");
        after.erase("note2.txt");
        EXPECT_EQ(after, before);
        fs::remove("../note.txt");
        fs::remove("../note2.txt");
    }
}

TEST_F(LeftoverFilesTest, TheNoteIsNeverWrittenThroughALinkOrOverAFile)
{
    // What a stranger can plant under the name of this process's note: a link to a file
    // outside, a second name of a file outside, a note an earlier process of the same pid left.
    const std::string note = ".tomoka-append-" + std::to_string(::getpid());
    WriteBytes("LOG.TXT", "old\r\n");
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a link", [&] { fs::create_symlink("../outside.txt", note); }},
        {"a second name", [&] { fs::create_hard_link("../outside.txt", note); }},
        {"a note left with the same pid",
         [&] {
             WriteBytes("EARLIER.TXT", "old, and a record cut short");
             WriteBytes(note, NoteFor("EARLIER.TXT", 3, 1 << 20));
         }},
    };
    long long length = 5;
    for (const auto& [what, plant] : cases) {
        SCOPED_TRACE(what);
        plant();
        ASSERT_TRUE(AppendBytes("LOG.TXT", std::string(10000, 'a')));
        length += 10000;
        EXPECT_EQ(FileSize("LOG.TXT"), length);
        EXPECT_EQ(ReadBytes("../outside.txt"), std::string(93893, 'o'));
        EXPECT_FALSE(fs::exists(fs::symlink_status(note)));
    }
    // The earlier process's append was taken back as the start would have.
    EXPECT_EQ(ReadBytes("EARLIER.TXT"), "old");
}

TEST_F(LeftoverFilesTest, OnlyTemporaryNamesOfTheProgramsOwnShapeAreRemoved)
{
    const std::string ended = std::to_string(EndedPid());
    const std::string running = std::to_string(::getppid());
    struct Case {
        std::string name;
        bool removed;
    };
    const std::vector<Case> cases = {
        {".tomoka-" + ended + "-Ab12Cd", true},
        {".tomoka-backup", false},
        {".tomoka-Ab12Cd", false},
        {".tomoka-" + running + "-Ab12Cd", false},
        {".tomoka-" + ended + "-Ab12C!", false},
        {".tomoka-" + ended + "-Ab12Cde", false},
        {".tomoka-0" + ended + "-Ab12Cd", false},
        {".tomoka--Ab12Cd", false},
        {".tomoka-99999999999-Ab12Cd", false},
        {".tomoka-" + ended + "-x", false},
    };
    for (const Case& c : cases) WriteBytes(c.name, "mine");
    // A link or a folder with the shape is not removed, nor anything behind it.
    const std::string link = ".tomoka-" + ended + "-Link00";
    fs::create_symlink("../outside.txt", link);
    const std::string folder = ".tomoka-" + ended + "-Fold00";
    fs::create_directory(folder);

    EXPECT_EQ(RemoveStaleTemporaryFiles("."), 1);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(ReadBytes("../outside.txt"), std::string(93893, 'o'));
}

TEST(AppendNoteTextTest, OnlyTheExactFormReads)
{
    const AppendNoteFields fields{1, 2, 3, 4, "/w/LOG.TXT"};
    const std::string text = FormatAppendNote(fields);
    const auto read = ParseAppendNote(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->device, 1u);
    EXPECT_EQ(read->inode, 2u);
    EXPECT_EQ(read->before, 3);
    EXPECT_EQ(read->after, 4);
    EXPECT_EQ(read->path, "/w/LOG.TXT");
    for (const std::string& bad :
         {text.substr(0, text.size() - 1), text + "x\n", "x" + text,
          FormatAppendNote({1, 2, 3, 4, "LOG.TXT"}), FormatAppendNote({1, 2, 3, 4, ""})})
        EXPECT_FALSE(ParseAppendNote(bad)) << bad;
}
