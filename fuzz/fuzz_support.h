#pragma once

// Small helpers shared by the fuzz targets.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp932.h"
#include "core/line_file.h"

inline std::string_view AsBytes(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the run with a message, so libFuzzer saves the input as a crash.
inline void FuzzCheck(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
inline bool IsValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int length;
        char32_t cp;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        const char32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (cp < shortest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// The lines of a file's bytes decoded as the program reads them.
inline std::vector<std::string> DecodedLines(std::string_view bytes)
{
    std::vector<std::string> lines = SplitLines(bytes);
    for (std::string& line : lines) line = DecodeCp932(line);
    return lines;
}

// One input split into parts at a marker line, so a target can fill several files from
// one input. Missing parts are empty.
inline std::vector<std::string_view> SplitParts(std::string_view bytes, size_t count)
{
    constexpr std::string_view kMarker = "\n---\n";
    std::vector<std::string_view> parts(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t end = i + 1 == count ? std::string_view::npos : bytes.find(kMarker);
        parts[i] = bytes.substr(0, end);
        if (end == std::string_view::npos) break;
        bytes = bytes.substr(end + kMarker.size());
    }
    return parts;
}

// A private working directory for the whole run, made the current directory on first use
// and removed when the run ends. libFuzzer reads corpus files lazily, so give it absolute
// corpus paths.
inline const std::string& FuzzDirectory()
{
    static const std::string directory = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "tomoka-fuzz-XXXXXX").string();
        if (!::mkdtemp(dir.data()) || ::chdir(dir.c_str()) != 0) {
            std::perror("fuzz directory");
            std::abort();
        }
        static const std::string removeAtExit = dir;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        return dir;
    }();
    return directory;
}

// Writes a file of the working directory (plainly, without syncing: speed matters more
// here than safety); an empty part leaves the file missing.
inline void PutFile(const std::string& name, std::string_view bytes, bool missingWhenEmpty = true)
{
    FuzzDirectory();
    std::remove(name.c_str());
    if (bytes.empty() && missingWhenEmpty) return;
    std::FILE* f = std::fopen(name.c_str(), "wb");
    FuzzCheck(f != nullptr, "creating a file of the fuzz directory");
    FuzzCheck(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(), "writing a fuzz file");
    std::fclose(f);
}

// Reads a fuzz input as a sequence of choices, for targets that build well-formed input from
// it and know what the reader must make of it. After the end every choice is 0.
class FuzzChoices {
public:
    explicit FuzzChoices(std::string_view bytes) : bytes_(bytes) {}
    bool Empty() const { return bytes_.empty(); }
    unsigned Byte()
    {
        if (bytes_.empty()) return 0;
        const auto b = static_cast<unsigned char>(bytes_.front());
        bytes_.remove_prefix(1);
        return b;
    }
    // A choice from 0 to count - 1.
    unsigned Below(unsigned count) { return count ? Byte() % count : 0; }
    // A text of up to maxChars characters from a small alphabet of ASCII, Japanese and the
    // separators the readers split at, leaving out those named in excluded.
    std::string Text(size_t maxChars, std::initializer_list<std::string_view> excluded = {})
    {
        static constexpr std::string_view kAlphabet[] = {"a",  "Z",  "0", "9",  " ", "/",  ",",  "：", "\"",
                                                         "あ", "漢", "ｱ", "　", "-", "\t", "１", "＿", "😀"};
        std::string text;
        for (size_t n = Below(static_cast<unsigned>(maxChars + 1)); n > 0; --n) {
            const std::string_view piece = kAlphabet[Below(std::size(kAlphabet))];
            bool allowed = true;
            for (std::string_view no : excluded) allowed = allowed && piece != no;
            if (allowed) text += piece;
        }
        return text;
    }

private:
    std::string_view bytes_;
};
