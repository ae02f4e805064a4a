#include "schedule/schedule_target.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "core/app_state.h"
#include "core/file_names.h"
#include "core/write_target.h"

namespace {

constexpr std::array<const char*, 10> kProgramFiles = {
    kPositionFileName, kSavedLearnedFileName, kArchiveFileName,     kIdeaNotesFile,   kHolidaysFileName,
    kSenderFileName,   kFormatsFileName,      kLabelLayoutFileName, kAddressFileName, kAddressCsvFileName};

std::string UpperName(const std::string& path)
{
    std::string name = path.substr(path.rfind('/') + 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return name;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void AddVoice(const WordEntry& entry, std::vector<std::string>& files)
{
    if (!entry.voice.empty()) files.push_back(entry.voice);
}

void AddVoices(const WordList& list, std::vector<std::string>& files)
{
    for (const WordEntry& row : list.rows) AddVoice(row, files);
}

// The target of a name, in capitals: names are compared as the file system of the program's
// first home did, without regard to letter case.
std::string UpperTarget(const std::string& path)
{
    std::string target = ResolveWriteTarget(path, WritePlace::Anywhere).path;
    std::transform(target.begin(), target.end(), target.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return target;
}

}  // namespace

std::vector<std::string> FilesInOtherUse(const AppState& state)
{
    std::vector<std::string> files = {state.config.WordFileName, state.config.LearnedFileName};
    for (size_t face = 1; face < state.config.FaceFiles.size(); ++face)
        files.push_back(state.config.FaceFiles[face]);
    const WordTables& words = state.words;
    for (const WordEntry* entry : {&words.morning, &words.daytime, &words.night, &words.evening,
                                   &words.sleepy, &words.tired, &words.questionEnding, &words.confirmation,
                                   &words.invitation, &words.silence, &words.farewell, &words.insistEnding})
        AddVoice(*entry, files);
    for (const WordList* list :
         {&words.playDumb, &words.sulky, &words.excuses, &words.rightAnswer, &words.shy, &words.vague})
        AddVoices(*list, files);
    for (const LearnedRow& row : state.learned.rows)
        if (!row.voice.empty()) files.push_back(row.voice);
    std::erase_if(files, [](const std::string& name) { return name.empty(); });
    return files;
}

std::string ScheduleFileProblem(const std::string& path, const std::vector<std::string>& otherFiles)
{
    const WriteTarget target = ResolveWriteTarget(path, WritePlace::WorkingDirectory);
    if (target.path.empty()) return target.error;
    const std::string refused = path + ": 設定や住所録などのファイルには予定を書き込みません";
    for (const std::string& name : {UpperName(path), UpperName(target.path)}) {
        if (EndsWith(name, ".CFG") || EndsWith(name, ".NIK")) return refused;
        if (name.rfind(UpperName(kOwnFilePrefix), 0) == 0) return refused;
        for (const char* own : kProgramFiles)
            if (name == own) return refused;
    }
    for (const char* own : kProgramFiles)
        if (SameFile(target.path, own)) return refused;
    const std::string upperTarget = UpperTarget(target.path);
    for (const std::string& other : otherFiles)
        if (UpperTarget(other) == upperTarget || SameFile(target.path, other)) return refused;
    return {};
}
