#include "core/file_window.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/test_world.h"

namespace {

using FileWindowTest = TempDirTest;

// A descriptor of the file, closed at the end of the test.
struct OpenFile {
    explicit OpenFile(const char* path) : fd(::open(path, O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() { ::close(fd); }
    int fd;
};

std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
}

}  // namespace

TEST_F(FileWindowTest, ShowsTheFileFromABoundaryOn)
{
    const std::string bytes = Pattern(FileWindow::kAlignment + 5000);
    WriteBytes("data", bytes);
    OpenFile file("data");
    FileWindow window;
    ASSERT_TRUE(window.Map(file.fd, FileWindow::kAlignment, 5000));
    EXPECT_EQ(window.Offset(), FileWindow::kAlignment);
    EXPECT_TRUE(window.Bytes() == std::string_view(bytes).substr(FileWindow::kAlignment));
    EXPECT_FALSE(window.Cut());
    EXPECT_FALSE(window.Map(file.fd, 4096, 100)) << "not on a window boundary";
    EXPECT_TRUE(window.Map(file.fd, 0, 0));
    EXPECT_TRUE(window.Bytes().empty());
}

TEST_F(FileWindowTest, AFileCutShortTurnsTheWindowIntoZeros)
{
    WriteBytes("data", Pattern(100000));
    OpenFile file("data");
    FileWindow window;
    ASSERT_TRUE(window.Map(file.fd, 0, 100000));
    EXPECT_EQ(window.Bytes()[99999], Pattern(100000)[99999]);
    ASSERT_EQ(::truncate("data", 10), 0);
    EXPECT_EQ(window.Bytes()[99999], '\0');
    EXPECT_TRUE(window.Cut());
    EXPECT_EQ(window.Bytes().find_first_not_of('\0'), std::string_view::npos);
    ASSERT_TRUE(window.Map(file.fd, 0, 10));
    EXPECT_FALSE(window.Cut()) << "a new mapping starts uncut";
    EXPECT_EQ(window.Bytes(), Pattern(10));
}

TEST_F(FileWindowTest, ABusErrorOutsideTheWindowsStillEndsTheProcess)
{
    WriteBytes("data", Pattern(100000));
    // Ended by a signal: SIGBUS itself, or the abort of a sanitizer's report.
    const auto killed = [](int status) { return WIFSIGNALED(status); };
    EXPECT_EXIT(
        {
            OpenFile file("data");
            FileWindow window;
            const auto* other = static_cast<const volatile char*>(
                ::mmap(nullptr, 100000, PROT_READ, MAP_PRIVATE, file.fd, 0));
            if (window.Map(file.fd, 0, 100000) && other != MAP_FAILED && ::truncate("data", 10) == 0)
                (void)other[99999];
            ::_exit(0);
        },
        killed, "");
}
