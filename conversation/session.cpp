#include "conversation/session.h"

#include <unistd.h>

#include <climits>
#include <future>
#include <system_error>

#include "conversation/mood.h"
#include "conversation/start_up.h"
#include "conversation/voice.h"
#include "core/cp932.h"
#include "core/file_names.h"
#include "core/input_fields.h"
#include "core/leftover_files.h"
#include "core/line_file.h"

namespace {

std::string CurrentDirectory()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// When the start directory is gone, the files go into the current one rather than nowhere.
void ReturnToStartDirectory(const AppState& state)
{
    if (!state.StartDirectory.empty()) (void)::chdir(state.StartDirectory.c_str());
}

// "TOMOKA.USR" and "TOMOKA.POS" rewritten, in the current directory.
FileResult SaveFiles(const AppState& state)
{
    // Learned words over a file that could not be read would replace the pairs in it.
    FileResult result = state.learned.UnreadFile.empty()
                            ? SaveLearnedPairs(state.learned, kSavedLearnedFileName)
                            : FileResult{false, state.learned.UnreadFile +
                                                    " を読み込めなかったので、学習した言葉は保存しません"};
    const FileResult pos = WriteLinesAtomic(kPositionFileName, {state.ConfigFileName});
    if (result.ok && !pos.ok)
        result = pos;
    else if (!result.ok && !pos.ok)
        result.error += "\n" + pos.error;
    return result;
}

}  // namespace

std::string ReadConfigurationName()
{
    const auto bytes = ReadFileBytes(kPositionFileName);
    if (!bytes) return kDefaultConfigFileName;
    // A file with no value in it leaves the default, as a read past its end would.
    const std::string text = DecodeCp932(*bytes);
    std::string name;
    InputFields input(text);
    return input.NextText(name) ? name : kDefaultConfigFileName;
}

void StartSequence(Context& context)
{
    AppState& state = context.state;
    state.StartDirectory = CurrentDirectory();
    RemoveStaleTemporaryFiles(state.StartDirectory);
    state.ConfigFileName = ReadConfigurationName();
    state.MoodPoints = 10;
    state.print.AlternativeNameOption = 0;
    StartUp(context);
    ShowMoodFace(context);
    context.stage.SetCharacterName(state.config.CharacterName);
}

FileResult ExitSequence(Context& context)
{
    AppState& state = context.state;
    ReturnToStartDirectory(state);
    // The files are saved while the farewell plays: the saves wait on the disk, the voice on
    // the sound device, and nothing the farewell does changes what is saved. Without a
    // thread to spare, they are saved after it.
    std::future<FileResult> saving;
    try {
        saving = std::async(std::launch::async, [&state] { return SaveFiles(state); });
    } catch (const std::system_error&) {
    }
    SayEntry(context, state.words.farewell);
    return saving.valid() ? saving.get() : SaveFiles(state);
}

FileResult SaveSession(AppState& state)
{
    ReturnToStartDirectory(state);
    return SaveFiles(state);
}

void SwitchConfiguration(Context& context, const std::string& fileName)
{
    AppState& state = context.state;
    const size_t slash = fileName.rfind('/');
    state.ConfigFileName = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    for (int r = 1; r <= LearnedPairs::kRows && !state.learned.IsFree(r); ++r)
        state.learned.rows[static_cast<size_t>(r)].key.clear();
    StartUp(context);
    ShowMoodFace(context);
    context.stage.SetCharacterName(state.config.CharacterName);
}
