#include "core/file_bytes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>

#include "tests/support/test_world.h"

extern char** environ;

namespace {

using FileBytesTest = TempDirTest;

// Bytes that differ from place to place, so that a shifted or stale copy shows.
std::string Pattern(size_t size, char salt = 0)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 4096 + salt) & 0xFF);
    return bytes;
}

// Whether path is mapped into this process.
bool Mapped(const std::string& path)
{
    char folder[PATH_MAX];
    if (!::getcwd(folder, sizeof folder)) return false;
    const std::string absolute = std::string(folder) + "/" + path;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.size() >= absolute.size() &&
            line.compare(line.size() - absolute.size(), absolute.size(), absolute) == 0)
            return true;
    return false;
}

void RunProgram(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace

TEST_F(FileBytesTest, GivesWhatReadFileBytesGives)
{
    for (const size_t size :
         {size_t{0}, size_t{5}, (size_t{1} << 20) - 1, size_t{1} << 20, (size_t{3} << 20) + 7}) {
        SCOPED_TRACE(size);
        WriteBytes("f", Pattern(size));
        const auto bytes = ReadWholeFile("f");
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(bytes->View() == *ReadFileBytes("f"));
    }
    ASSERT_EQ(::mkfifo("pipe", 0644), 0);
    for (const char* path : {"missing", ".", "pipe", "/dev/zero", "/proc/self/mem"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(ReadWholeFile(path));
    }
    EXPECT_EQ(FileBytes("copied").View(), "copied");
}

TEST_F(FileBytesTest, AMappedFileKeepsItsBytesWhateverHappensToTheFile)
{
    const std::string original = Pattern((size_t{5} << 20) + 123);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"cut short here", [] { ASSERT_EQ(::truncate("f", 100), 0); }},
        {"rewritten in place",
         [] {
             const int fd = ::open("f", O_WRONLY | O_TRUNC);
             ASSERT_GE(fd, 0);
             const std::string other = Pattern(1 << 20, 7);
             ASSERT_EQ(::write(fd, other.data(), other.size()), static_cast<ssize_t>(other.size()));
             ::close(fd);
         }},
        {"cut short by another program",
         [] {
             RunProgram({"dd", "if=/dev/null", "of=f", "status=none"});
         }},
        {"written by another program",
         [] {
             RunProgram({"dd", "if=/dev/zero", "of=f", "bs=4096", "count=3", "conv=notrunc", "status=none"});
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        WriteBytes("f", original);
        const auto bytes = ReadWholeFile("f");
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(Mapped("f"));
        change();
        // Every byte is looked at: a page the file lost would end the process here.
        EXPECT_TRUE(bytes->View() == original);
    }
}

TEST_F(FileBytesTest, MoreFilesThanMappingsAreReadAllTheSame)
{
    std::vector<std::shared_ptr<const FileBytes>> held;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "f" + std::to_string(i);
        WriteBytes(name, Pattern((size_t{1} << 20) + static_cast<size_t>(i), static_cast<char>(i)));
        held.push_back(ReadWholeFile(name));
        ASSERT_TRUE(held.back());
    }
    for (int i = 0; i < 40; ++i) {
        const std::string name = "f" + std::to_string(i);
        ASSERT_EQ(::truncate(name.c_str(), 0), 0);
        EXPECT_TRUE(held[static_cast<size_t>(i)]->View() ==
                    Pattern((size_t{1} << 20) + static_cast<size_t>(i), static_cast<char>(i)));
    }
}
