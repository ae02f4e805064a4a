#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/line_file.h"
#include "tests/support/fake_world.h"

// Runs each test in a fresh temporary directory that it makes the current directory, and
// removes it afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file given as UTF-8 lines, encoded to CP932 with CR LF after every line.
    static void WriteCp932Lines(const std::string& path, const std::vector<std::string>& lines);
    static void WriteBytes(const std::string& path, const std::string& bytes);
    static std::string ReadBytes(const std::string& path);
    // Decoded lines of a CP932 file (empty when it is missing).
    static std::vector<std::string> ReadCp932Lines(const std::string& path);
    // Path of a fixture in tests/data.
    static std::string DataPath(const std::string& name);
    // Copies the demo character of data/demo into the current directory.
    static void CopyDemoCharacter();

    std::string directory;

private:
    std::string previous_;
};

// Makes every dialog that no test scripted fail the running test, with its text; the test
// programs' main functions call it.
// Sets the variables every test runs with (display, locale, sound, the data folders).
void SetTestEnvironment();
void FailOnUnscriptedDialogs();

// Every name below root (links not followed) with what it holds: a plain file's bytes (the
// length only of one over 64 MiB), a link's target, or the kind of file. Two snapshots are equal when nothing
// below root changed.
std::map<std::string, std::string> FolderSnapshot(const std::string& root);

// A TempDirTest with a TestWorld.
class WorldTest : public TempDirTest {
protected:
    TestWorld world;
};
