// What the start does with the notes and temporary names it finds in the working folder,
// filled by the input with notes, temporary names and links of writers that have ended. The
// oracle: the file outside the folder and every file inside it stay byte for byte as they
// were, except LOG.TXT, whose one genuine note (part 1) cuts it back exactly when the note
// allows; every note goes, a temporary file goes exactly when its name has the program's shape.
//
// Parts: 0 the bytes of LOG.TXT; 1 the genuine note's lengths before and after (two numbers);
// 2 to 7 one planted entry each, by its first byte:
//   'n' a note of the rest's bytes;  'N' a note in the program's form for another file (the
//   second byte picks it: TOMOKA.USR with a wrong inode, the file outside, a link to it or to
//   LOG.TXT), lengths from the rest;  't' a name of the rest, holding it;  'T' a temporary name
//   of an ended writer with the rest as its suffix;  'l' a link under such a name to the outside.
#include <signal.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <map>
#include <set>

#include "core/append_note.h"
#include "core/file_names.h"
#include "core/leftover_files.h"
#include "core/write_target.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// No process has this id (it is above every pid_max).
const std::string kEnded = "2147483646";

std::string ReadAll(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    std::string bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// A file name made of the bytes: letters, digits, '.', '-' and '_' only, never "." or "..".
std::string NameOf(std::string_view bytes)
{
    std::string name;
    for (const char c : bytes.substr(0, 40))
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_') name += c;
    return name == "." || name == ".." ? std::string() : name;
}

long long NumberOf(std::string_view bytes)
{
    long long number = 0;
    std::from_chars(bytes.data(), bytes.data() + bytes.size(), number);
    return number;
}

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    FuzzCheck(::stat(path.c_str(), &st) == 0, "a file of the fixture is there");
    return st;
}

std::string NoteFor(const std::string& target, const std::string& path, long long before, long long after,
                    unsigned long long inodeShift)
{
    const struct stat st = StatOf(target);
    return FormatAppendNote({static_cast<unsigned long long>(st.st_dev),
                             static_cast<unsigned long long>(st.st_ino) + inodeShift, before, after, path});
}

// The oracle's own reading of the names the program makes: the writer's pid when name is
// prefix, a pid (digits, no leading zero, a pid_t) and then exactly `tail` letters or digits
// after a '-' (no tail for a note); 0 otherwise.
long long WriterOf(const std::string& name, const std::string& prefix, size_t tail)
{
    if (name.rfind(prefix, 0) != 0) return 0;
    std::string rest = name.substr(prefix.size());
    if (tail > 0) {
        if (rest.size() < tail + 1 || rest[rest.size() - tail - 1] != '-') return 0;
        for (size_t i = rest.size() - tail; i < rest.size(); ++i)
            if (!std::isalnum(static_cast<unsigned char>(rest[i]))) return 0;
        rest.resize(rest.size() - tail - 1);
    }
    if (rest.empty() || rest[0] == '0' || rest.size() > 10) return 0;
    long long pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    return error == std::errc() && end == rest.data() + rest.size() && pid > 0 && pid <= 2147483647 ? pid : 0;
}

bool HasEnded(long long pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::string NoteName(int part)
{
    return kAppendNotePrefix + std::to_string(2147483000 + part);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string root = FuzzDirectory();
    std::error_code ignored;
    fs::current_path(root);
    fs::remove_all("work", ignored);
    fs::create_directory("work");
    PutFile("outside.txt", "outside, never to be cut", false);
    fs::current_path("work");
    const std::string work = RealPath(".").value();
    const std::vector<std::string_view> parts = SplitParts(AsBytes(data, size), 8);

    const std::string log(parts[0]);
    PutFile("LOG.TXT", log, false);
    PutFile("TOMOKA.USR", "learned pairs", false);
    fs::create_symlink("../outside.txt", "OUTLINK.TXT");
    fs::create_symlink("LOG.TXT", "LOGLINK.TXT");
    // The genuine note: LOG.TXT as it is, between two lengths.
    long long before = -1, after = -1;
    if (!parts[1].empty()) {
        const size_t space = parts[1].find(' ');
        before = NumberOf(parts[1].substr(0, space));
        after = space == std::string_view::npos ? 0 : NumberOf(parts[1].substr(space + 1));
        PutFile(NoteName(1), NoteFor("LOG.TXT", work + "/LOG.TXT", before, after, 0), false);
    }

    std::set<std::string> notes, temporaries, kept;
    if (!parts[1].empty()) notes.insert(NoteName(1));
    for (int p = 2; p < 8; ++p) {
        const std::string_view part = parts[static_cast<size_t>(p)];
        if (part.empty()) continue;
        const std::string_view rest = part.substr(1);
        const std::string note = NoteName(p);
        switch (part[0]) {
            case 'n':
                PutFile(note, rest, false);
                notes.insert(note);
                break;
            case 'N': {
                const char which = rest.empty() ? 0 : rest[0];
                const long long from = NumberOf(rest.substr(std::min<size_t>(1, rest.size())));
                const std::string targets[] = {"TOMOKA.USR", "../outside.txt", "OUTLINK.TXT", "LOGLINK.TXT"};
                const std::string paths[] = {work + "/TOMOKA.USR", root + "/outside.txt",
                                             work + "/OUTLINK.TXT", work + "/LOGLINK.TXT"};
                const int t = (which & 0x7f) % 4;
                PutFile(note,
                        NoteFor(targets[t], paths[t], from, from + 1000000, t == 0 ? 1 + (which & 3) : 0),
                        false);
                notes.insert(note);
                break;
            }
            case 't':
            case 'T':
            case 'l': {
                const std::string name =
                    part[0] == 't' ? NameOf(rest) : kTemporaryPrefix + kEnded + "-" + NameOf(rest);
                if (name.empty() || fs::exists(fs::symlink_status(name))) break;
                if (part[0] == 'l') {
                    fs::create_symlink("../outside.txt", name);
                } else {
                    PutFile(name, rest, false);
                }
                // A name of a note, or a plain file of the exact temporary shape, goes.
                if (HasEnded(WriterOf(name, kAppendNotePrefix, 0)))
                    notes.insert(name);
                else if (part[0] != 'l' && HasEnded(WriterOf(name, kTemporaryPrefix, kTemporarySuffixLength)))
                    temporaries.insert(name);
                else
                    kept.insert(name);
                break;
            }
            default:
                break;
        }
    }
    std::map<std::string, std::string> before_files;
    for (const auto& entry : fs::directory_iterator("."))
        if (!entry.is_symlink())
            before_files[entry.path().filename().string()] = ReadAll(entry.path().string());

    RemoveStaleTemporaryFiles(".");

    FuzzCheck(ReadAll("../outside.txt") == "outside, never to be cut", "the file outside is as it was");
    const bool cut = !parts[1].empty() && before >= 0 && before < static_cast<long long>(log.size()) &&
                     static_cast<long long>(log.size()) < after;
    FuzzCheck(ReadAll("LOG.TXT") == (cut ? log.substr(0, static_cast<size_t>(before)) : log),
              "LOG.TXT is cut back exactly when its note allows");
    for (const std::string& name : notes) FuzzCheck(!fs::exists(fs::symlink_status(name)), "every note goes");
    for (const std::string& name : temporaries)
        FuzzCheck(!fs::exists(fs::symlink_status(name)), "a temporary file of an ended writer goes");
    for (const std::string& name : kept)
        FuzzCheck(fs::exists(fs::symlink_status(name)), "another name stays");
    for (const auto& [name, bytes] : before_files) {
        if (name == "LOG.TXT" || notes.count(name) || temporaries.count(name)) continue;
        FuzzCheck(ReadAll(name) == bytes, "every other file is as it was");
    }
    for (const auto& entry : fs::directory_iterator("."))
        FuzzCheck(entry.is_symlink() || before_files.count(entry.path().filename().string()),
                  "nothing new is made");
    return 0;
}
