#include "core/leftover_files.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <string_view>

#include "core/append_note.h"
#include "core/file_names.h"

namespace {

// A process id as the program writes it: digits without a leading zero, above 0.
long ParsePid(std::string_view digits)
{
    if (digits.empty() || digits[0] == '0' || digits.size() > 10) return 0;
    long pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0 || pid > INT_MAX) return 0;
    return pid;
}

bool HasEnded(long pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool IsOwnPlainFile(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace

long TemporaryFileWriter(const std::string& name)
{
    const std::string_view prefix = kTemporaryPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    std::string_view rest(name);
    rest.remove_prefix(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || rest.size() != dash + 1 + kTemporarySuffixLength) return 0;
    for (const char c : rest.substr(dash + 1))
        if (c == '\0' || !std::strchr(kTemporaryLetters, c)) return 0;
    return ParsePid(rest.substr(0, dash));
}

long AppendNoteWriter(const std::string& name)
{
    const std::string_view prefix = kAppendNotePrefix;
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    return ParsePid(std::string_view(name).substr(prefix.size()));
}

int RemoveStaleTemporaryFiles(const std::string& directory)
{
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const std::string path = directory + "/" + name;
        if (HasEnded(AppendNoteWriter(name))) {
            if (TakeBackAppend(directory, name)) ++removed;
        } else if (HasEnded(TemporaryFileWriter(name)) && IsOwnPlainFile(path) &&
                   ::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}
