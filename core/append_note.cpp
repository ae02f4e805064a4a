#include "core/append_note.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>

#include "core/file_names.h"
#include "core/write_target.h"

namespace {

constexpr std::string_view kHeader = "TOMOKA-APPEND\n";
// Every number takes 20 digits, so that a note keeps its length when the end moves on and is
// rewritten in place with one write.
constexpr size_t kNumberWidth = 20;

// Whether this process has a note open; its name is taken then.
std::atomic<bool> noteInUse{false};

bool WriteAllAt(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            WriteToFile(fd, bytes.data() + done, bytes.size() - done, static_cast<long long>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

template <typename Number>
bool ReadNumber(std::string_view& text, char after, Number& number)
{
    if (text.size() < kNumberWidth + 1 || text[kNumberWidth] != after) return false;
    const char* end = text.data() + kNumberWidth;
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end) return false;
    text.remove_prefix(kNumberWidth + 1);
    return true;
}

// The note's text when name is a plain file of this user, no larger than a note can be; read
// without following a link, opening a device or waiting on a pipe.
std::optional<std::string> ReadNote(const std::string& path)
{
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1 &&
        st.st_size <= static_cast<off_t>(kMaxAppendNoteBytes)) {
        std::string bytes(kMaxAppendNoteBytes + 1, '\0');
        const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
        if (n >= 0 && static_cast<size_t>(n) <= kMaxAppendNoteBytes) {
            bytes.resize(static_cast<size_t>(n));
            text = std::move(bytes);
        }
    }
    ::close(fd);
    return text;
}

bool IsNotedFile(const struct stat& st, const AppendNoteFields& note)
{
    return S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_dev) == note.device &&
           static_cast<unsigned long long>(st.st_ino) == note.inode;
}

// Cuts the noted file back when it is still the noted file, inside folder, with a length
// strictly between the two noted.
void CutBack(const std::string& folder, const AppendNoteFields& note)
{
    if (note.before < 0 || note.after <= note.before) return;
    const std::optional<std::string> inside = RealPath(folder);
    const std::optional<std::string> real = RealPath(note.path);
    if (!inside || !real || *real != note.path || !IsInside(*real, *inside)) return;
    struct stat named {};
    if (::lstat(note.path.c_str(), &named) != 0 || !IsNotedFile(named, note)) return;
    const int fd = ::open(note.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && IsNotedFile(st, note) && st.st_size > note.before &&
        st.st_size < note.after && ::ftruncate(fd, static_cast<off_t>(note.before)) == 0)
        (void)SyncFile(fd);
    ::close(fd);
}

}  // namespace

std::string FormatAppendNote(const AppendNoteFields& fields)
{
    char numbers[4 * (kNumberWidth + 1) + 1];
    std::snprintf(numbers, sizeof numbers, "%020llu %020llu %020lld %020lld\n", fields.device, fields.inode,
                  fields.before, fields.after);
    return std::string(kHeader) + numbers + fields.path + "\n";
}

std::optional<AppendNoteFields> ParseAppendNote(std::string_view text)
{
    if (text.size() > kMaxAppendNoteBytes || text.substr(0, kHeader.size()) != kHeader) return std::nullopt;
    text.remove_prefix(kHeader.size());
    AppendNoteFields fields;
    if (!ReadNumber(text, ' ', fields.device) || !ReadNumber(text, ' ', fields.inode) ||
        !ReadNumber(text, ' ', fields.before) || !ReadNumber(text, '\n', fields.after))
        return std::nullopt;
    // The path: absolute, one line, ended by a line end.
    if (text.size() < 2 || text[0] != '/' || text.back() != '\n') return std::nullopt;
    text.remove_suffix(1);
    if (text.find_first_of(std::string_view("\n\0", 2)) != std::string_view::npos) return std::nullopt;
    fields.path = std::string(text);
    return fields;
}

bool TakeBackAppend(const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name;
    const std::optional<std::string> text = ReadNote(path);
    const std::optional<AppendNoteFields> note = text ? ParseAppendNote(*text) : std::nullopt;
    if (note) CutBack(folder, *note);
    // Removing a name takes nothing with it that a link leads to.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool AppendNote::Write(int fd, const std::string& target, long long before, long long after)
{
    const std::optional<std::string> working = RealPath(".");
    struct stat st {};
    if (Active() || !working || !IsInside(target, *working) || ::fstat(fd, &st) != 0) return false;
    if (noteInUse.exchange(true)) return false;
    name_ = *working + "/" + kAppendNotePrefix + std::to_string(::getpid());
    // Created new, never through a link nor over another file. A note of this pid that is
    // there already was left by an earlier process that had the same pid: it is dealt with
    // as the start deals with a killed writer's note, and then made anew.
    for (int attempt = 0; attempt < 2 && fd_ < 0; ++attempt) {
        fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0 && errno == EEXIST && attempt == 0)
            TakeBackAppend(*working, name_.substr(working->size() + 1));
    }
    struct stat created {};
    if (fd_ >= 0 && (::fstat(fd_, &created) != 0 || !S_ISREG(created.st_mode) || created.st_nlink != 1)) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) {
        noteInUse = false;
        return false;
    }
    device_ = static_cast<unsigned long long>(st.st_dev);
    inode_ = static_cast<unsigned long long>(st.st_ino);
    before_ = before;
    after_ = after;
    target_ = target;
    if (Store()) return true;
    Remove();
    return false;
}

void AppendNote::Extend(long long after)
{
    if (!Active() || after <= after_) return;
    after_ = after;
    (void)Store();
}

bool AppendNote::Store()
{
    return WriteAllAt(fd_, FormatAppendNote({device_, inode_, before_, after_, target_}));
}

void AppendNote::Remove()
{
    if (!Active()) return;
    ::unlink(name_.c_str());
    ::close(fd_);
    fd_ = -1;
    noteInUse = false;
}
