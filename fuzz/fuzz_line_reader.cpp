// LineReader on a file of arbitrary bytes gives the same lines as SplitLines on the
// bytes, and ReadLines the same lines decoded; ForEachNonEmptyLine gives them less the empty
// ones, and ReadWholeFile the bytes.
#include "core/file_bytes.h"
#include "core/line_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = AsBytes(data, size);
    const std::vector<std::string> expected = SplitLines(bytes);
    for (const std::string& line : expected)
        FuzzCheck(line.find_first_of("\r\n") == std::string::npos, "SplitLines leaves no line end");
    PutFile("lines.txt", bytes, false);
    LineReader reader("lines.txt");
    FuzzCheck(reader.IsOpen(), "the file opens");
    std::vector<std::string> lines;
    std::string line;
    while (reader.Next(line) == LineRead::Line) lines.push_back(line);
    FuzzCheck(lines == expected, "LineReader and SplitLines agree");
    std::vector<std::string> nonEmpty;
    ForEachNonEmptyLine(bytes, [&](std::string_view found) { nonEmpty.emplace_back(found); });
    std::erase(lines, std::string());
    FuzzCheck(nonEmpty == lines, "ForEachNonEmptyLine gives the lines that are not empty");
    const auto whole = ReadWholeFile("lines.txt");
    FuzzCheck(whole && whole->View() == bytes, "ReadWholeFile gives the file's bytes");
    const auto decoded = ReadLines("lines.txt");
    FuzzCheck(decoded && *decoded == DecodedLines(bytes), "ReadLines gives the decoded lines");
    return 0;
}
