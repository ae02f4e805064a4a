#include "address/csv_encoding.h"

#include <fcntl.h>
#include <unistd.h>

#include <limits>
#include <thread>
#include <unordered_set>

#include "core/cp932.h"
#include "core/line_file.h"
#include "core/utf8.h"

std::string_view WithoutUtf8Bom(std::string_view line)
{
    if (line.substr(0, kUtf8Bom.size()) == kUtf8Bom) line.remove_prefix(kUtf8Bom.size());
    return line;
}

namespace {

// What the check finds in the lines of a part of the file, numbered from 1 in the part.
struct PartCheck {
    bool fileStart = true;  // the part starts the file, where a byte order mark may be
    bool readFailed = false;
    bool bom = false;
    std::int64_t lines = 0, utf8Lines = 0;
    InvalidLines notUtf8, notCp932;
    std::vector<std::string> unencodable;  // each once, in order of appearance
    std::unordered_set<std::string> seen;

    void Line(std::string_view text)
    {
        ++lines;
        if (lines == 1 && fileStart && text.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
            bom = true;
            text.remove_prefix(kUtf8Bom.size());
        }
        size_t i = SkipAscii(text, 0);
        if (i == text.size()) return;  // ASCII reads alike in both
        if (!IsValidCp932(text.substr(i))) notCp932.Add(lines);
        const Utf8ForCp932 utf8 = CheckUtf8ForCp932(text.substr(i));
        // Most lines hold nothing CP932 lacks; only the others are looked at character by character.
        if (utf8.wellFormed && !utf8.encodable) {
            for (; i < text.size(); i = SkipAscii(text, i)) {
                const std::string_view character = text.substr(i, Utf8SequenceLength(text, i));
                if (!CanEncodeCp932(character) && seen.emplace(character).second)
                    unencodable.emplace_back(character);
                i += character.size();
            }
        }
        if (utf8.wellFormed)
            ++utf8Lines;
        else
            notUtf8.Add(lines);
    }

    void Read(LineReader& reader)
    {
        std::string_view line;
        LineRead read;
        while ((read = reader.Next(line)) == LineRead::Line) Line(line);
        readFailed = read == LineRead::Error;
    }

    // The lines of a later part after these.
    void Join(PartCheck& later)
    {
        readFailed = readFailed || later.readFailed;
        for (const std::int64_t line : later.notUtf8.first) notUtf8.Add(lines + line);
        notUtf8.count += later.notUtf8.count - static_cast<std::int64_t>(later.notUtf8.first.size());
        for (const std::int64_t line : later.notCp932.first) notCp932.Add(lines + line);
        notCp932.count += later.notCp932.count - static_cast<std::int64_t>(later.notCp932.first.size());
        for (std::string& character : later.unencodable)
            if (seen.insert(character).second) unencodable.push_back(std::move(character));
        lines += later.lines;
        utf8Lines += later.utf8Lines;
    }
};

// Files from this size on are checked in two halves side by side.
constexpr long long kSplitSize = 4 << 20;

// Where the second half of the file starts: after the first line feed from the middle on
// (a line always starts there), or 0 when there is none near it.
long long SecondHalf(const std::string& path, long long size)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    char bytes[64 << 10];
    const long long middle = size / 2;
    const ssize_t n = ::pread(fd, bytes, sizeof bytes, static_cast<off_t>(middle));
    ::close(fd);
    const std::string_view near(bytes, n > 0 ? static_cast<size_t>(n) : 0);
    const size_t feed = near.find('\n');
    return feed == std::string_view::npos ? 0 : middle + static_cast<long long>(feed) + 1;
}

}  // namespace

CsvEncodingCheck CheckCsvEncoding(const std::string& path)
{
    CsvEncodingCheck check;
    LineReader whole(path);
    if (!whole.IsOpen()) return check;
    check.opened = true;
    PartCheck first;
    const long long size = FileSize(path);
    const long long half = size >= kSplitSize ? SecondHalf(path, size) : 0;
    if (half > 0) {
        // The lines of each half are their own, so the halves are checked side by side and
        // the second one's findings are counted on after the first's.
        PartCheck second;
        second.fileStart = false;
        // The second half reads on to the end, should the file have grown since.
        LineReader firstHalf(path, 0, half), secondHalf(path, half, std::numeric_limits<long long>::max());
        std::thread other([&] { second.Read(secondHalf); });
        first.Read(firstHalf);
        other.join();
        first.Join(second);
    } else {
        first.Read(whole);
    }
    check.readFailed = first.readFailed;
    check.notUtf8 = std::move(first.notUtf8);
    check.notCp932 = std::move(first.notCp932);
    check.looksUtf8 = first.bom || first.utf8Lines > check.notUtf8.count;
    if (check.looksUtf8) check.unencodable = std::move(first.unencodable);
    return check;
}
