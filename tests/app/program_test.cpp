// The program itself, started in a folder with a character: it ends on SIGTERM, SIGHUP and
// SIGINT by the exit sequence, and refuses to start without touching a file when another copy
// holds the folder; memory that runs out is reported.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/test_world.h"
#include "tests/support/wav_file.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ProgramTest : public TempDirTest {
protected:
    // Starts the program (or a probe that drives it, with its argument) in the current
    // directory; its messages go to the file errors. A memory limit (bytes of address space)
    // makes large allocations fail.
    pid_t Start(const std::string& errors, rlim_t memoryLimit = 0, const char* program = TOMOKA_PROGRAM,
                const char* argument = nullptr)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            if (memoryLimit > 0) {
                const rlimit limit{memoryLimit, memoryLimit};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            const int out = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 2);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::execl(program, program, argument, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return child;
    }

    // Waits until the program holds the folder (its lock file names it) or has ended.
    static bool WaitForLock(pid_t child)
    {
        for (int i = 0; i < 400; ++i) {
            if (ReadBytes(".tomoka.lock").rfind(std::to_string(child) + "\n", 0) == 0) return true;
            if (::waitpid(child, nullptr, WNOHANG) == child) return false;
            std::this_thread::sleep_for(25ms);
        }
        return false;
    }

    // The exit status, or -1 when the program did not end within 20 seconds (then it is killed).
    static int WaitForEnd(pid_t child)
    {
        for (int i = 0; i < 800; ++i) {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(25ms);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
};

}  // namespace

TEST_F(ProgramTest, EachSignalRunsTheExitSequence)
{
    CopyDemoCharacter();
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove("TOMOKA.POS");
        const pid_t child = Start("errors.txt");
        ASSERT_TRUE(WaitForLock(child)) << ReadBytes("errors.txt");
        // Sent at once: a signal during the start sequence waits for it to end.
        ::kill(child, signal);
        EXPECT_EQ(WaitForEnd(child), 0) << ReadBytes("errors.txt");
        EXPECT_EQ(ReadBytes("TOMOKA.POS"), "TOMOKA.CFG\r\n");
        EXPECT_FALSE(fs::exists(".tomoka.lock"));
    }
    // After the first voice too: the sound library has not taken the signals over.
    const pid_t child = Start("errors.txt");
    ASSERT_TRUE(WaitForLock(child));
    std::this_thread::sleep_for(1500ms);
    fs::remove("TOMOKA.POS");
    ::kill(child, SIGTERM);
    EXPECT_EQ(WaitForEnd(child), 0);
    EXPECT_TRUE(fs::exists("TOMOKA.POS"));
}

TEST_F(ProgramTest, ASignalEndsTheProgramAlsoWhileTheAddressBookHasAWindowOpen)
{
    CopyDemoCharacter();
    fs::remove("TOMOKA.POS");
    const pid_t child = Start("errors.txt", 0, TOMOKA_ADDRESS_BOOK_PROBE);
    for (int i = 0; i < 400 && ReadBytes("errors.txt").find("conversion open") == std::string::npos; ++i)
        std::this_thread::sleep_for(25ms);
    ASSERT_NE(ReadBytes("errors.txt").find("conversion open"), std::string::npos) << ReadBytes("errors.txt");
    ::kill(child, SIGTERM);
    EXPECT_EQ(WaitForEnd(child), 0) << ReadBytes("errors.txt");
    EXPECT_EQ(ReadBytes("TOMOKA.POS"), "TOMOKA.CFG\r\n");
}

TEST_F(ProgramTest, SecondCopyInTheFolderEndsWithoutTouchingAFile)
{
    CopyDemoCharacter();
    const pid_t first = Start("first.txt");
    ASSERT_TRUE(WaitForLock(first));
    std::this_thread::sleep_for(500ms);
    const std::string temporary = ".tomoka-" + std::to_string(first) + "-Ab12Cd";
    WriteBytes(temporary, "half of a save the first copy is writing");
    std::vector<std::pair<fs::path, fs::file_time_type>> before;
    for (const auto& entry : fs::directory_iterator("."))
        before.emplace_back(entry.path(), entry.last_write_time());

    const pid_t second = Start("second.txt");
    // The second copy says so and waits for its message to be read; a signal ends it.
    for (int i = 0; i < 400 && ReadBytes("second.txt").find("使っています") == std::string::npos; ++i)
        std::this_thread::sleep_for(25ms);
    EXPECT_NE(ReadBytes("second.txt").find("このフォルダは、もう一つ起動しているプログラムが使っています。"),
              std::string::npos);
    ::kill(second, SIGTERM);
    EXPECT_EQ(WaitForEnd(second), 1);
    for (const auto& [path, time] : before) {
        EXPECT_TRUE(fs::exists(path)) << path;
        EXPECT_EQ(fs::last_write_time(path), time) << path;
    }
    EXPECT_TRUE(fs::exists(temporary));

    // A copy killed outright leaves its lock behind; the next one takes it over.
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    ASSERT_TRUE(fs::exists(".tomoka.lock"));
    const pid_t third = Start("third.txt");
    ASSERT_TRUE(WaitForLock(third));
    ::kill(third, SIGTERM);
    EXPECT_EQ(WaitForEnd(third), 0) << ReadBytes("third.txt");
    EXPECT_TRUE(fs::exists("TOMOKA.POS"));
}

TEST_F(ProgramTest, MemoryThatRunsOutAtStartEndsTheProgramWithAMessageAndNothingIsSaved)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer cannot run under a memory limit";
#endif
    CopyDemoCharacter();
    // Learned pairs of 64 MB in short lines: far more than the memory limit lets the start hold.
    std::string block;
    while (block.size() < (1 << 20)) block += "a,b,\r\n";
    {
        std::ofstream out("TOMOKA.USR", std::ios::binary);
        for (int i = 0; i < 64; ++i) out << block;
    }
    const auto written = fs::last_write_time("TOMOKA.USR");
    const pid_t child = Start("errors.txt", rlim_t{400} << 20);
    ASSERT_TRUE(WaitForLock(child)) << ReadBytes("errors.txt");
    for (int i = 0; i < 400 && ReadBytes("errors.txt").find("メモリが足りない") == std::string::npos; ++i)
        std::this_thread::sleep_for(25ms);
    EXPECT_NE(ReadBytes("errors.txt")
                  .find("メモリが足りないので、途中でやめました。ファイルは元のままです。\n"
                        "このままでは続けられないので、終了します。"),
              std::string::npos)
        << ReadBytes("errors.txt");
    // Qt may not paint safely any more: the program ends once its message is answered (here by
    // a signal), and leaves the unread file alone.
    ::kill(child, SIGTERM);
    EXPECT_EQ(WaitForEnd(child), 1) << ReadBytes("errors.txt");
    EXPECT_EQ(fs::last_write_time("TOMOKA.USR"), written);
    EXPECT_EQ(fs::file_size("TOMOKA.USR"), 64u * block.size());
    EXPECT_FALSE(fs::exists("TOMOKA.POS"));
}

TEST_F(ProgramTest, ASignalDuringALongGreetingEndsItAtOnceAndRunsTheExitSequence)
{
    CopyDemoCharacter();
    // Every greeting lasts twenty seconds; the farewell stays short.
    const std::string longVoice = MakeWav(20.0, 8000);
    for (const char* greeting : {"MORNING.WAV", "DAYTIME.WAV", "EVENING.WAV", "NIGHT.WAV", "SLEEPY.WAV"})
        WriteBytes(greeting, longVoice);
    fs::remove("TOMOKA.POS");
    const pid_t child = Start("errors.txt");
    ASSERT_TRUE(WaitForLock(child)) << ReadBytes("errors.txt");
    const auto sent = std::chrono::steady_clock::now();
    ::kill(child, SIGTERM);
    EXPECT_EQ(WaitForEnd(child), 0) << ReadBytes("errors.txt");
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 8s);
    EXPECT_EQ(ReadBytes("TOMOKA.POS"), "TOMOKA.CFG\r\n");
    EXPECT_FALSE(fs::exists(".tomoka.lock"));
}

TEST_F(ProgramTest, MemoryThatRunsOutInAnImportEndsTheProgramAfterSavingWhatTheStartLoaded)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer cannot run under a memory limit";
#endif
    CopyDemoCharacter();
    fs::remove("TOMOKA.POS");
    // A million cards: far more than the memory limit lets the import hold.
    {
        std::ofstream out("BIG.VCF", std::ios::binary);
        for (int i = 0; i < 1000000; ++i) out << "BEGIN:VCARD\r\nFN:name " << i << "\r\nEND:VCARD\r\n";
    }
    const std::string learned = ReadBytes("TOMOKA.USR");
    // The probe opens the address book, imports the file and presses Enter on every message.
    const pid_t child = Start("errors.txt", rlim_t{400} << 20, TOMOKA_ADDRESS_BOOK_PROBE, "import");
    EXPECT_EQ(WaitForEnd(child), 1) << ReadBytes("errors.txt");
    EXPECT_NE(ReadBytes("errors.txt")
                  .find("メモリが足りないので、途中でやめました。ファイルは元のままです。\n"
                        "このままでは続けられないので、終了します。"),
              std::string::npos)
        << ReadBytes("errors.txt");
    // What the start loaded whole is saved; the address file holds no half import.
    EXPECT_EQ(ReadBytes("TOMOKA.POS"), "TOMOKA.CFG\r\n");
    EXPECT_EQ(ReadBytes("TOMOKA.USR"), learned);
    EXPECT_EQ(fs::exists("JYUSHO.DAT") ? fs::file_size("JYUSHO.DAT") : 0u, 0u);
}
