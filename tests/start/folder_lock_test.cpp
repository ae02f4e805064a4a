// The folder lock: one copy at a time, and a refusal that says what is in the way and leaves
// every file as it was.
#include "app/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/read_only_folder.h"
#include "tests/support/test_world.h"

namespace {

namespace fs = std::filesystem;

// The working folder work/ beside the file outside.txt.
class FolderLockTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        WriteBytes("outside.txt", "keep");
        fs::create_directory("work");
        fs::current_path("work");
    }
    void TearDown() override
    {
        fs::current_path(directory);
        TempDirTest::TearDown();
    }

    // Tries to lock the current folder; the lock is let go at once unless kept.
    static FolderLock::Result Lock()
    {
        return FolderLock(QString::fromStdString(fs::current_path())).TryLock();
    }

    // Expects a refusal whose message holds `says`, with nothing changed in the test directory.
    void ExpectRefusal(const std::string& says)
    {
        const auto before = FolderSnapshot(directory);
        const FolderLock::Result result = Lock();
        EXPECT_FALSE(result.locked);
        EXPECT_NE(result.message.find(says), std::string::npos) << result.message;
        EXPECT_EQ(FolderSnapshot(directory), before);
    }
};

}  // namespace

TEST_F(FolderLockTest, OneCopyHoldsTheFolderUntilItEnds)
{
    {
        FolderLock first(QString::fromStdString(fs::current_path()));
        ASSERT_TRUE(first.TryLock().locked);
        EXPECT_EQ(ReadBytes(".tomoka.lock"), std::to_string(::getpid()) + "\n");
        const FolderLock::Result second = Lock();
        EXPECT_FALSE(second.locked);
        EXPECT_EQ(second.message, "このフォルダは、もう一つ起動しているプログラムが使っています。");
        EXPECT_EQ(second.title, "使用中");
    }
    EXPECT_FALSE(fs::exists(".tomoka.lock"));
    EXPECT_TRUE(Lock().locked);
}

TEST_F(FolderLockTest, ALongerLeftoverLockFileIsCutToTheHoldersText)
{
    WriteBytes(".tomoka.lock", "4194304\nwhat a killed copy left, longer than a pid\n");
    FolderLock lock(QString::fromStdString(fs::current_path()));
    ASSERT_TRUE(lock.TryLock().locked);
    EXPECT_EQ(ReadBytes(".tomoka.lock"), std::to_string(::getpid()) + "\n");
}

TEST_F(FolderLockTest, ALockFileThatIsALinkIsNotFollowed)
{
    fs::create_symlink("../outside.txt", ".tomoka.lock");
    ExpectRefusal("リンク");
    fs::remove(".tomoka.lock");
    // A link that leads nowhere yet would make its target.
    fs::create_symlink("../made.txt", ".tomoka.lock");
    ExpectRefusal("リンク");
    EXPECT_FALSE(fs::exists("../made.txt"));
}

TEST_F(FolderLockTest, ALockFileThatIsNoPlainFileIsRefused)
{
    ASSERT_EQ(::mkfifo(".tomoka.lock", 0600), 0);
    ExpectRefusal("ふつうのファイルではない");
    fs::remove(".tomoka.lock");
    // A second name of a file outside the folder.
    fs::create_hard_link("../outside.txt", ".tomoka.lock");
    ExpectRefusal("ふつうのファイルではない");
}

TEST_F(FolderLockTest, AFolderThatCannotBeWrittenIsSaidSo)
{
    ReadOnlyFolder readOnly(fs::current_path());
    ASSERT_TRUE(readOnly.Made()) << readOnly.Error();
    ExpectRefusal("このフォルダには書き込めない");
}

TEST_F(FolderLockTest, ALockFileOfAnotherUserIsNotTakenOver)
{
    WriteBytes(".tomoka.lock", "12345\n");
    if (::geteuid() == 0) {
        // Root may open any file: the owner decides.
        ASSERT_EQ(::chown(".tomoka.lock", 65534, 65534), 0);
        ExpectRefusal("別のユーザーのもの");
    } else {
        // A file of another user cannot be made without root; one this user may not write
        // stands for it.
        ASSERT_EQ(::chmod(".tomoka.lock", 0444), 0);
        ExpectRefusal("開けない");
    }
}
