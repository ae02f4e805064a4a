#include "tests/support/test_world.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/cp932.h"
#include "core/line_file.h"

void SetTestEnvironment()
{
    // What every test runs with, also when a test program is started by hand; a value given
    // from outside wins.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("LANG", "C.UTF-8", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("TOMOKA_TEST_DATA", TOMOKA_TEST_DATA, 0);
    ::setenv("TOMOKA_DEMO_DATA", TOMOKA_DEMO_DATA, 0);
}

std::map<std::string, std::string> FolderSnapshot(const std::string& root)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        if (entry.is_symlink()) {
            files[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file() && entry.file_size() > (64u << 20)) {
            // Huge (sparse) files are told apart by their length.
            files[name] = "a file of " + std::to_string(entry.file_size()) + " bytes";
        } else if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            files[name] = entry.is_directory() ? "folder" : "other";
        }
    }
    return files;
}

void FailOnUnscriptedDialogs()
{
    ScriptedDialogs::UnscriptedHandler() = [](const std::string& what) { ADD_FAILURE() << what; };
}

void TempDirTest::SetUp()
{
    char buffer[PATH_MAX];
    previous_ = ::getcwd(buffer, sizeof buffer) ? buffer : "/";
    std::string pattern = (std::filesystem::temp_directory_path() / "tomoka-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory = pattern;
    ASSERT_EQ(::chdir(directory.c_str()), 0);
}

void TempDirTest::TearDown()
{
    (void)::chdir(previous_.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

void TempDirTest::WriteCp932Lines(const std::string& path, const std::vector<std::string>& lines)
{
    WriteBytes(path, EncodeLines(lines));
}

void TempDirTest::WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDirTest::ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> TempDirTest::ReadCp932Lines(const std::string& path)
{
    return ReadLines(path).value_or(std::vector<std::string>{});
}

std::string TempDirTest::DataPath(const std::string& name)
{
    const char* root = std::getenv("TOMOKA_TEST_DATA");
    return std::string(root ? root : "tests/data") + "/" + name;
}

void TempDirTest::CopyDemoCharacter()
{
    const char* root = std::getenv("TOMOKA_DEMO_DATA");
    const std::filesystem::path demo = root ? root : "data/demo";
    for (const auto& entry : std::filesystem::directory_iterator(demo))
        std::filesystem::copy(entry.path(), entry.path().filename(),
                              std::filesystem::copy_options::overwrite_existing);
}
