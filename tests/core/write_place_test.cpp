// Where rewrites and appends land, which mode they leave, and what they sync in which order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "core/leftover_files.h"
#include "core/line_file.h"
#include "core/write_target.h"
#include "tests/support/test_world.h"

namespace {

using WritePlaceTest = TempDirTest;

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

bool IsSymlink(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

FileResult Rewrite(const std::string& path)
{
    return WriteFileAtomic(path, "new\r\n");
}

FileResult Append(const std::string& path)
{
    return AppendBytes(path, "new\r\n");
}

}  // namespace

TEST_F(WritePlaceTest, RewriteKeepsTheModeAndANewFileFollowsTheUmask)
{
    WriteBytes("DIARY.NIK", "old");
    ASSERT_EQ(::chmod("DIARY.NIK", 0600), 0);
    ASSERT_TRUE(Rewrite("DIARY.NIK"));
    EXPECT_EQ(ModeOf("DIARY.NIK"), 0600u);
    EXPECT_EQ(ReadBytes("DIARY.NIK"), "new\r\n");

    const mode_t old = ::umask(027);
    const bool written = Rewrite("NEW.TXT") && Append("APPENDED.TXT");
    ::umask(old);
    ASSERT_TRUE(written);
    EXPECT_EQ(ModeOf("NEW.TXT"), 0640u);
    EXPECT_EQ(ModeOf("APPENDED.TXT"), 0640u);
}

TEST_F(WritePlaceTest, SymlinkedFileIsRewrittenAtItsTarget)
{
    std::filesystem::create_directory("data");
    WriteBytes("data/TOMOKA.OLD", "old\r\n");
    ASSERT_EQ(::chmod("data/TOMOKA.OLD", 0600), 0);
    std::filesystem::create_symlink("data/TOMOKA.OLD", "TOMOKA.OLD");
    ASSERT_TRUE(Rewrite("TOMOKA.OLD"));
    ASSERT_TRUE(Append("TOMOKA.OLD"));
    EXPECT_TRUE(IsSymlink("TOMOKA.OLD"));
    EXPECT_EQ(ReadBytes("data/TOMOKA.OLD"), "new\r\nnew\r\n");
    EXPECT_EQ(ModeOf("data/TOMOKA.OLD"), 0600u);
    // The temporary file was made beside the target, and nothing was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("data"), {}), 1);
}

TEST_F(WritePlaceTest, NothingIsWrittenOutsideTheWorkingDirectory)
{
    std::filesystem::create_directory("inner");
    std::filesystem::current_path("inner");
    WriteBytes("../outside.txt", "keep");
    std::filesystem::create_symlink("../outside.txt", "LINKED.TXT");
    std::filesystem::create_symlink("../not-yet.txt", "DANGLING.TXT");
    const std::string absolute = std::filesystem::absolute("../outside.txt").string();
    for (const std::string& name : {std::string("../outside.txt"), absolute, std::string("LINKED.TXT"),
                                    std::string("DANGLING.TXT"), std::string("../new.txt")}) {
        for (const FileResult& result : {Rewrite(name), Append(name)}) {
            EXPECT_FALSE(result) << name;
            EXPECT_NE(result.error.find("作業フォルダの外"), std::string::npos) << result.error;
        }
    }
    EXPECT_EQ(ReadBytes("../outside.txt"), "keep");
    EXPECT_FALSE(std::filesystem::exists("../not-yet.txt"));
    EXPECT_FALSE(std::filesystem::exists("../new.txt"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(".."), {}), 2);
    // A sub-folder of the working directory is inside it; a file the user picked elsewhere
    // may be written when the caller allows it.
    std::filesystem::create_directory("sub");
    EXPECT_TRUE(Rewrite("sub/NOTES.TXT"));
    EXPECT_TRUE(AppendBytes("../export.csv", "x", WritePlace::Anywhere));
    std::filesystem::current_path("..");
}

namespace {

// Each sync as what the synced descriptor named at that moment.
std::vector<std::string> syncs;

int RecordSync(int fd)
{
    char target[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    std::string name =
        n > 0 ? std::filesystem::path(std::string(target, static_cast<size_t>(n))).filename().string() : "?";
    // A directory's sync is recorded together with what the data file holds by then.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        std::string bytes;
        if (std::FILE* f = std::fopen("TOMOKA.USR", "rb")) {
            char block[64];
            bytes.assign(block, std::fread(block, 1, sizeof block, f));
            std::fclose(f);
        }
        name = "directory with " + bytes;
    }
    syncs.push_back(name);
    return 0;
}

}  // namespace

TEST_F(WritePlaceTest, SyncsTheDataBeforeTheRenameAndTheDirectoryAfter)
{
    WriteBytes("TOMOKA.USR", "old");
    syncs.clear();
    WatchSyncsForTests(&RecordSync);
    const bool written = Rewrite("TOMOKA.USR") && Append("TOMOKA.OLD") && Append("TOMOKA.OLD");
    WatchSyncsForTests(nullptr);
    ASSERT_TRUE(written);
    ASSERT_EQ(syncs.size(), 5u);
    // The temporary file is synced while it still has its own name, then the directory
    // once the new content is in place.
    EXPECT_EQ(syncs[0].rfind(".tomoka-", 0), 0u) << syncs[0];
    EXPECT_EQ(syncs[1], "directory with new\r\n");
    // An append is synced; the first one also syncs the directory that got a new name.
    EXPECT_EQ(syncs[2], "TOMOKA.OLD");
    EXPECT_EQ(syncs[3], "directory with new\r\n");
    EXPECT_EQ(syncs[4], "TOMOKA.OLD");
}

TEST_F(WritePlaceTest, TemporaryFilesAreRemovedOnlyWhenTheirWriterHasEnded)
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string ended = ".tomoka-" + std::to_string(child) + "-Ab12Cd";
    const std::string running = ".tomoka-" + std::to_string(::getpid()) + "-Ab12Cd";
    for (const std::string& name : {ended, running, std::string(".tomoka-Ab12Cd")}) WriteBytes(name, "half");

    EXPECT_EQ(RemoveStaleTemporaryFiles("."), 1);
    EXPECT_FALSE(std::filesystem::exists(ended));
    EXPECT_TRUE(std::filesystem::exists(running));
    // Not a shape this program makes (it may be the user's): kept.
    EXPECT_TRUE(std::filesystem::exists(".tomoka-Ab12Cd"));
}

TEST(WritePlaceNamesTest, InsideMeansBelowTheFolderItself)
{
    EXPECT_TRUE(IsInside("/w/main/x", "/w/main"));
    EXPECT_TRUE(IsInside("/w/main/sub/x", "/w/main"));
    EXPECT_TRUE(IsInside("/x", "/"));
    EXPECT_FALSE(IsInside("/w/main2/x", "/w/main"));
    EXPECT_FALSE(IsInside("/w/main", "/w/main"));
    EXPECT_FALSE(IsInside("/w/main/", "/w/main"));
    EXPECT_FALSE(IsInside("/w/mai", "/w/main"));
    EXPECT_FALSE(IsInside("/w", "/w/main"));
}

TEST_F(WritePlaceTest, ARelativeLinkInASubFolderLeadsFromTheLinksOwnFolder)
{
    std::filesystem::create_directories("sub/data");
    WriteBytes("sub/data/PLAN.TXT", "old\r\n");
    // Read from the working directory, "data/PLAN.TXT" would be a file that is not there.
    std::filesystem::create_symlink("data/PLAN.TXT", "sub/PLAN.TXT");
    const WriteTarget target = ResolveWriteTarget("sub/PLAN.TXT", WritePlace::WorkingDirectory);
    EXPECT_EQ(target.path, RealPath("sub/data/PLAN.TXT").value_or("?")) << target.error;
    ASSERT_TRUE(Append("sub/PLAN.TXT"));
    EXPECT_EQ(ReadBytes("sub/data/PLAN.TXT"), "old\r\nnew\r\n");
    EXPECT_FALSE(std::filesystem::exists("data"));
    EXPECT_TRUE(IsSymlink("sub/PLAN.TXT"));
}

TEST_F(WritePlaceTest, ABatchWhoseLastBlockFailsKeepsTheBlocksBeforeItSynced)
{
    // The file may grow to 10000 bytes: the third block of 4000 fails halfway. In a child, as
    // the limit and the sync count hold for the whole process.
    WriteBytes("OUT.CSV", "old\r\n");
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{10000, 10000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        static int syncsOfTheFile = 0;
        WatchSyncsForTests([](int) {
            ++syncsOfTheFile;
            return 0;
        });
        AppendSession batch("OUT.CSV");
        const bool first = batch.Write(std::string(4000, 'a')) && batch.Write(std::string(4000, 'b'));
        const bool last = batch.Write(std::string(4000, 'c'));
        const FileResult finished = batch.Finish();
        ::_exit(first && !last && !batch.WriteError().ok && finished.ok && syncsOfTheFile == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes("OUT.CSV"), "old\r\n" + std::string(4000, 'a') + std::string(4000, 'b'));
    EXPECT_FALSE(std::filesystem::exists(".tomoka-append-" + std::to_string(child)));
}
