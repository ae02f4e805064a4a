// The program itself, started in a folder with a character: it ends on SIGTERM, SIGHUP and
// SIGINT by the exit sequence (and says so when a save then fails), and refuses to start
// without touching a file when another copy or anything else is in the way of the lock; the
// notes, links and names a stranger may plant leave every file as it was; two starts in a new
// data folder copy the demo once; memory that runs out is reported.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "core/cp932.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/test_world.h"
#include "tests/support/wav_file.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Watches a folder for voices: the helper closes a WAV file once it has played it.
class VoiceWatch {
public:
    explicit VoiceWatch(const std::string& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_NOWRITE);
    }
    ~VoiceWatch() { ::close(fd_); }
    VoiceWatch(const VoiceWatch&) = delete;
    VoiceWatch& operator=(const VoiceWatch&) = delete;

    // True once a voice (the one named, or any) has been played, false when none was within
    // 20 seconds.
    bool WaitForVoice(const std::string& wanted = "")
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        alignas(inotify_event) char buffer[4096];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) continue;
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = event->len > 0 ? event->name : "";
                if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".wav") == 0 &&
                    (wanted.empty() || name == wanted))
                    return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    int fd_;
};

// How the program is started: its arguments, variables, a memory limit (bytes of address
// space, which makes large allocations fail), and a pipe to wait on before it begins.
struct Launch {
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> environment;
    rlim_t memoryLimit = 0;
    int holdUntilByte = -1;  // read end of a pipe: the program begins once a byte comes
    const char* program = TOMOKA_PROGRAM;
};

// A time zone (POSIX form) whose clock shows the hour after noon now.
std::string MiddayZone()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // "MID-10" is ten hours east of UTC.
    return "MID" + std::to_string(utc.tm_hour - 12);
}

class ProgramTest : public TempDirTest {
protected:
    // Starts the program (or a probe that drives it, with its arguments) in the current
    // directory; its messages go to the file errors. A memory limit (bytes of address space)
    // makes large allocations fail.
    pid_t Start(const std::string& errors, const Launch& launch = {})
    {
        // The greeting depends on the hour: from two to six the character sleeps and plays no
        // voice, which several tests wait for. The program runs in a zone where it is midday.
        const std::string midday = MiddayZone();
        const pid_t child = ::fork();
        if (child == 0) {
            if (launch.memoryLimit > 0) {
                const rlimit limit{launch.memoryLimit, launch.memoryLimit};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            const int out = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 2);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("TZ", midday.c_str(), 1);
            for (const auto& [name, value] : launch.environment) ::setenv(name.c_str(), value.c_str(), 1);
            if (launch.holdUntilByte >= 0) {
                char byte;
                (void)::read(launch.holdUntilByte, &byte, 1);
            }
            std::vector<char*> argv{const_cast<char*>(launch.program)};
            for (const std::string& argument : launch.arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(launch.program, argv.data());
            ::_exit(127);
        }
        return child;
    }

    // Waits until the program holds the folder (its lock file names it) or has ended.
    static bool WaitForLock(pid_t child, const std::string& folder = ".")
    {
        for (int i = 0; i < 400; ++i) {
            if (ReadBytes(folder + "/.tomoka.lock").rfind(std::to_string(child) + "\n", 0) == 0) return true;
            if (::waitpid(child, nullptr, WNOHANG) == child) return false;
            std::this_thread::sleep_for(25ms);
        }
        return false;
    }

    // Waits until the file errors holds text, or 10 seconds have passed.
    static bool WaitForMessage(const std::string& errors, const std::string& text)
    {
        for (int i = 0; i < 400; ++i) {
            if (ReadBytes(errors).find(text) != std::string::npos) return true;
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

// A process id that no process has any more.
pid_t EndedPid()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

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
    VoiceWatch voices(".");
    const pid_t child = Start("errors.txt");
    ASSERT_TRUE(WaitForLock(child));
    ASSERT_TRUE(voices.WaitForVoice());
    fs::remove("TOMOKA.POS");
    ::kill(child, SIGTERM);
    EXPECT_EQ(WaitForEnd(child), 0);
    EXPECT_TRUE(fs::exists("TOMOKA.POS"));
}

// The voice helper the program started: a child of it named tomoka-voice; -1 when there is none.
pid_t VoiceHelperOf(pid_t program)
{
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string stat = ReadFileBytes(entry.path().string() + "/stat").value_or("");
        const size_t name = stat.find(" (tomoka-voice) ");
        if (name == std::string::npos) continue;
        // After the name: the state, then the parent's pid.
        if (std::atoi(stat.c_str() + name + 18) == program) return std::atoi(stat.c_str());
    }
    return -1;
}

TEST_F(ProgramTest, AHungVoiceHelperIsStartedAnewForTheNextVoice)
{
    CopyDemoCharacter();
    VoiceWatch voices(".");
    const pid_t child = Start("errors.txt");
    ASSERT_TRUE(WaitForLock(child)) << ReadBytes("errors.txt");
    ASSERT_TRUE(voices.WaitForVoice());  // the greeting, played by the first helper
    const pid_t helper = VoiceHelperOf(child);
    ASSERT_GT(helper, 0);
    ASSERT_EQ(::kill(helper, SIGSTOP), 0);
    const auto sent = std::chrono::steady_clock::now();
    ::kill(child, SIGTERM);
    // The farewell is played by a helper started anew, and the program ends soon after.
    EXPECT_TRUE(voices.WaitForVoice("BYE.WAV"));
    EXPECT_EQ(WaitForEnd(child), 0) << ReadBytes("errors.txt");
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 10s);
    EXPECT_EQ(ReadBytes("TOMOKA.POS"), "TOMOKA.CFG\r\n");
    ::kill(helper, SIGKILL);  // in case it outlived the program
}

TEST_F(ProgramTest, ASignalEndsTheProgramAlsoWhileTheAddressBookHasAWindowOpen)
{
    CopyDemoCharacter();
    fs::remove("TOMOKA.POS");
    Launch probe;
    probe.program = TOMOKA_ADDRESS_BOOK_PROBE;
    const pid_t child = Start("errors.txt", probe);
    WaitForMessage("errors.txt", "conversion open");
    ASSERT_NE(ReadBytes("errors.txt").find("conversion open"), std::string::npos) << ReadBytes("errors.txt");
    ::kill(child, SIGTERM);
    EXPECT_EQ(WaitForEnd(child), 0) << ReadBytes("errors.txt");
    EXPECT_EQ(ReadBytes("TOMOKA.POS"), "TOMOKA.CFG\r\n");
}

TEST_F(ProgramTest, SecondCopyInTheFolderEndsWithoutTouchingAFile)
{
    CopyDemoCharacter();
    VoiceWatch voices(".");
    const pid_t first = Start("first.txt");
    ASSERT_TRUE(WaitForLock(first));
    // The greeting's voice is the start sequence's last step.
    ASSERT_TRUE(voices.WaitForVoice());
    const std::string temporary = ".tomoka-" + std::to_string(first) + "-Ab12Cd";
    WriteBytes(temporary, "half of a save the first copy is writing");
    std::vector<std::pair<fs::path, fs::file_time_type>> before;
    for (const auto& entry : fs::directory_iterator("."))
        before.emplace_back(entry.path(), entry.last_write_time());

    const pid_t second = Start("second.txt");
    // The second copy says so and waits for its message to be read; a signal ends it.
    WaitForMessage("second.txt", "使っています");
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
    Launch limited;
    limited.memoryLimit = rlim_t{400} << 20;
    const pid_t child = Start("errors.txt", limited);
    ASSERT_TRUE(WaitForLock(child)) << ReadBytes("errors.txt");
    WaitForMessage("errors.txt", "メモリが足りない");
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

TEST_F(ProgramTest, PlantedNotesLinksAndNamesLeaveEveryFileAsItWas)
{
    // The character's folder work/ beside a file outside it, as a stranger may have shared it.
    WriteBytes("outside.txt", std::string(50893, 'o'));
    fs::create_directory("work");
    fs::current_path("work");
    CopyDemoCharacter();
    fs::create_symlink("../outside.txt", "LINK.TXT");
    WriteBytes(".tomoka-backup", "the user's own");
    struct stat usr {};
    ASSERT_EQ(::stat("TOMOKA.USR", &usr), 0);
    const std::string here = fs::current_path().string();
    const auto note = [](unsigned long long device, unsigned long long inode, long long before,
                         long long after, const std::string& path) {
        char numbers[96];
        std::snprintf(numbers, sizeof numbers, "%020llu %020llu %020lld %020lld\n", device, inode, before,
                      after);
        return "TOMOKA-APPEND\n" + std::string(numbers) + path + "\n";
    };
    struct stat outside {};
    ASSERT_EQ(::stat("../outside.txt", &outside), 0);
    // Notes of ended writers: a file outside by its path and through a link, the learned
    // pairs with a wrong inode, a length of 20 digits in the old form, a note of 3 GB.
    const std::vector<std::string> notes = {
        note(outside.st_dev, outside.st_ino, 0, 100000, directory + "/outside.txt"),
        note(outside.st_dev, outside.st_ino, 0, 100000, here + "/LINK.TXT"),
        note(usr.st_dev, usr.st_ino + 1, 10, 100000, here + "/TOMOKA.USR"),
        "99999999999999999999\n" + here + "/TOMOKA.USR",
        note(usr.st_dev, usr.st_ino, 10, 100000, here + "/TOMOKA.USR"),
    };
    std::vector<std::string> planted;
    for (const std::string& text : notes) {
        planted.push_back(".tomoka-append-" + std::to_string(EndedPid()));
        WriteBytes(planted.back(), text);
    }
    ASSERT_EQ(::truncate(planted.back().c_str(), 3LL << 30), 0);
    // A temporary name of an ended writer that is a link to the file outside.
    fs::create_symlink("../outside.txt", ".tomoka-" + std::to_string(EndedPid()) + "-Ab12Cd");

    int hold[2];
    ASSERT_EQ(::pipe(hold), 0);
    Launch held;
    held.holdUntilByte = hold[0];
    VoiceWatch voices(".");
    const pid_t child = Start("../errors.txt", held);
    // Links under the names this very copy will give its note and its temporary files.
    fs::create_symlink("../outside.txt", ".tomoka-append-" + std::to_string(child));
    fs::create_symlink("../outside.txt", ".tomoka-" + std::to_string(child) + "-Zz99Yy");
    auto before = FolderSnapshot(directory);
    for (const std::string& name : planted) before.erase("work/" + name);
    ASSERT_EQ(::write(hold[1], "x", 1), 1);
    ::close(hold[0]);
    ::close(hold[1]);

    ASSERT_TRUE(WaitForLock(child)) << ReadBytes("../errors.txt");
    ASSERT_TRUE(voices.WaitForVoice());
    ::kill(child, SIGTERM);
    EXPECT_EQ(WaitForEnd(child), 0) << ReadBytes("../errors.txt");
    // The start ran to its end (a start abandoned half-way saves nothing at the exit).
    EXPECT_EQ(ReadBytes("TOMOKA.POS"), "TOMOKA.CFG\r\n");
    auto after = FolderSnapshot(directory);
    after.erase("work/TOMOKA.POS");
    after.erase("errors.txt");
    before.erase("errors.txt");
    EXPECT_EQ(after, before);
    for (const std::string& name : planted) EXPECT_FALSE(fs::exists(fs::symlink_status(name))) << name;
    fs::current_path(directory);
}

TEST_F(ProgramTest, AnAppendNeverWritesItsNoteThroughALinkPlantedUnderItsName)
{
    WriteBytes("outside.txt", std::string(50893, 'o'));
    fs::create_directory("work");
    fs::current_path("work");
    CopyDemoCharacter();
    const std::string schedule = ReadBytes("SCHEDULE.TXT");
    int hold[2];
    ASSERT_EQ(::pipe(hold), 0);
    Launch probe;
    probe.program = TOMOKA_ADDRESS_BOOK_PROBE;
    probe.arguments = {"appointment"};
    probe.holdUntilByte = hold[0];
    const pid_t child = Start("../errors.txt", probe);
    // The name the running copy gives the note of its append leads to the file outside.
    const std::string noteName = ".tomoka-append-" + std::to_string(child);
    fs::create_symlink("../outside.txt", noteName);
    ASSERT_EQ(::write(hold[1], "x", 1), 1);
    ::close(hold[0]);
    ::close(hold[1]);

    ASSERT_TRUE(WaitForMessage("../errors.txt", "appointment entered")) << ReadBytes("../errors.txt");
    ::kill(child, SIGTERM);
    EXPECT_EQ(WaitForEnd(child), 0) << ReadBytes("../errors.txt");
    fs::current_path(directory);
    EXPECT_EQ(ReadBytes("outside.txt"), std::string(50893, 'o'));
    // The appointment is in the schedule, whole, after what was there.
    const std::string now = ReadBytes("work/SCHEDULE.TXT");
    ASSERT_GT(now.size(), schedule.size() + 6000);
    EXPECT_EQ(now.substr(0, schedule.size()), schedule);
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "予";
    EXPECT_NE(now.find(EncodeCp932(text)), std::string::npos);
}

TEST_F(ProgramTest, ALockInTheWayIsNamedAndNothingIsTouched)
{
    WriteBytes("outside.txt", "keep");
    fs::create_directory("work");
    fs::current_path("work");
    CopyDemoCharacter();
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string says;
    };
    std::unique_ptr<ReadOnlyFolder> readOnly;
    const bool root = ::geteuid() == 0;
    const std::vector<Case> cases = {
        {"a link", [] { fs::create_symlink("../outside.txt", ".tomoka.lock"); }, "はリンクになっています"},
        {"another user's lock file",
         [root] {
             WriteBytes(".tomoka.lock", "12345\n");
             // Without root a file of another user cannot be made; one this user may not
             // write stands for it.
             ASSERT_EQ(root ? ::chown(".tomoka.lock", 65534, 65534) : ::chmod(".tomoka.lock", 0444), 0);
         },
         root ? "は別のユーザーのものです" : "を開けない"},
        {"a read-only folder",
         [&readOnly] {
             readOnly = std::make_unique<ReadOnlyFolder>(fs::current_path());
             ASSERT_TRUE(readOnly->Made()) << readOnly->Error();
         },
         "このフォルダには書き込めないので、起動できません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(".tomoka.lock");
        c.make();
        const auto before = FolderSnapshot(directory);
        const pid_t child = Start("../errors.txt");
        EXPECT_TRUE(WaitForMessage("../errors.txt", c.says)) << ReadBytes("../errors.txt");
        ::kill(child, SIGTERM);
        EXPECT_EQ(WaitForEnd(child), 1);
        auto after = FolderSnapshot(directory);
        EXPECT_EQ(after.erase("errors.txt"), 1u);
        auto expected = before;
        expected.erase("errors.txt");
        EXPECT_EQ(after, expected);
    }
    readOnly.reset();
    fs::current_path(directory);
}

TEST_F(ProgramTest, TwoStartsInANewDataFolderCopyTheDemoOnce)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::string data = directory + "/xdg" + std::to_string(round);
        Launch launch;
        launch.arguments = {"--data"};
        launch.environment = {{"XDG_DATA_HOME", data}};
        int hold[2];
        ASSERT_EQ(::pipe(hold), 0);
        launch.holdUntilByte = hold[0];
        const std::string errors[2] = {"a" + std::to_string(round) + ".txt",
                                       "b" + std::to_string(round) + ".txt"};
        const pid_t copies[2] = {Start(errors[0], launch), Start(errors[1], launch)};
        ASSERT_EQ(::write(hold[1], "xx", 2), 2);
        ::close(hold[0]);
        ::close(hold[1]);

        // One copy takes the folder and fills it; the other finds it taken.
        int refused = -1;
        for (int i = 0; i < 800 && refused < 0; ++i) {
            for (int c = 0; c < 2; ++c)
                if (ReadBytes(errors[c]).find("使っています") != std::string::npos) refused = c;
            if (refused < 0) std::this_thread::sleep_for(25ms);
        }
        ASSERT_GE(refused, 0) << ReadBytes(errors[0]) << ReadBytes(errors[1]);
        const int running = 1 - refused;
        EXPECT_TRUE(WaitForLock(copies[running], data + "/tomoka")) << ReadBytes(errors[running]);
        ::kill(copies[refused], SIGTERM);
        EXPECT_EQ(WaitForEnd(copies[refused]), 1);
        ::kill(copies[running], SIGTERM);
        EXPECT_EQ(WaitForEnd(copies[running]), 0) << ReadBytes(errors[running]);
        for (const std::string& file : errors)
            EXPECT_EQ(ReadBytes(file).find("コピーできません"), std::string::npos);
        for (const auto& entry : fs::directory_iterator(std::getenv("TOMOKA_DEMO_DATA"))) {
            const std::string name = entry.path().filename().string();
            if (name == "TOMOKA.USR") continue;  // rewritten at the exit
            EXPECT_EQ(ReadBytes(data + "/tomoka/" + name), ReadBytes(entry.path().string())) << name;
        }
    }
}

TEST_F(ProgramTest, ASaveThatFailsAtASignalIsReported)
{
    CopyDemoCharacter();
    // The configuration's name cannot be written where a folder has taken its name.
    fs::create_directory("TOMOKA.POS");
    const pid_t child = Start("errors.txt");
    ASSERT_TRUE(WaitForLock(child)) << ReadBytes("errors.txt");
    ::kill(child, SIGTERM);
    WaitForEnd(child);
    EXPECT_NE(ReadBytes("errors.txt").find("TOMOKA.POS"), std::string::npos) << ReadBytes("errors.txt");
    EXPECT_TRUE(fs::is_directory("TOMOKA.POS"));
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
    // A card whose note is one line of 600 MB (a hole in the file, read as zero bytes): more
    // than the memory limit lets the import hold, although it reads one card at a time.
    {
        std::ofstream out("BIG.VCF", std::ios::binary);
        out << "BEGIN:VCARD\r\nFN:name\r\nNOTE:";
    }
    fs::resize_file("BIG.VCF", std::uintmax_t{600} << 20);
    const std::string learned = ReadBytes("TOMOKA.USR");
    // The probe opens the address book, imports the file and presses Enter on every message.
    Launch probe;
    probe.program = TOMOKA_ADDRESS_BOOK_PROBE;
    probe.arguments = {"import"};
    probe.memoryLimit = rlim_t{400} << 20;
    const pid_t child = Start("errors.txt", probe);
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
