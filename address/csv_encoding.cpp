#include "address/csv_encoding.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <thread>
#include <unordered_set>
#include <vector>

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
        // A part that cannot be opened again (the file was replaced meanwhile) is not read.
        readFailed = read == LineRead::Error || !reader.IsOpen();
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

// Files from this size on are checked in parts side by side, one for each processor the
// program may use (at most four).
constexpr long long kSplitSize = 4 << 20;
constexpr int kMostParts = 4;

int UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return CPU_COUNT(&set);
}

// Where the parts of the file start: at 0, and after the first line feed from each
// parts-th of the file on (a line always starts there) where there is one near it.
std::vector<long long> PartStarts(const std::string& path, long long size, int parts)
{
    std::vector<long long> starts = {0};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return starts;
    std::vector<char> bytes(64 << 10);
    for (int part = 1; part < parts; ++part) {
        const long long from = size / parts * part;
        const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), static_cast<off_t>(from));
        const std::string_view near(bytes.data(), n > 0 ? static_cast<size_t>(n) : 0);
        const size_t feed = near.find('\n');
        if (feed != std::string_view::npos && from + static_cast<long long>(feed) + 1 > starts.back())
            starts.push_back(from + static_cast<long long>(feed) + 1);
    }
    ::close(fd);
    return starts;
}

}  // namespace

CsvEncodingCheck CheckCsvEncoding(const std::string& path)
{
    CsvEncodingCheck check;
    LineReader whole(path);
    if (!whole.IsOpen()) return check;
    check.opened = true;
    const long long size = FileSize(path);
    const int parts = size >= kSplitSize ? std::min(UsableProcessors(), kMostParts) : 1;
    const std::vector<long long> starts =
        parts > 1 ? PartStarts(path, size, parts) : std::vector<long long>{0};
    // The lines of each part are their own, so the parts are checked side by side and each
    // one's findings are counted on after those before it.
    std::vector<PartCheck> checks(starts.size());
    std::vector<std::thread> others;
    for (size_t i = 1; i < starts.size(); ++i) {
        checks[i].fileStart = false;
        // The last part reads on to the end, should the file have grown since.
        const long long end = i + 1 < starts.size() ? starts[i + 1] : std::numeric_limits<long long>::max();
        others.emplace_back([&, i, end] {
            LineReader part(path, starts[i], end);
            checks[i].Read(part);
        });
    }
    if (starts.size() > 1) {
        LineReader part(path, 0, starts[1]);
        checks[0].Read(part);
    } else {
        checks[0].Read(whole);
    }
    for (std::thread& other : others) other.join();
    PartCheck& first = checks[0];
    for (size_t i = 1; i < checks.size(); ++i) first.Join(checks[i]);
    check.readFailed = first.readFailed;
    check.notUtf8 = std::move(first.notUtf8);
    check.notCp932 = std::move(first.notCp932);
    check.looksUtf8 = first.bom || first.utf8Lines > check.notUtf8.count;
    if (check.looksUtf8) check.unencodable = std::move(first.unencodable);
    return check;
}
