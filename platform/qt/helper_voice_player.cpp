#include "platform/qt/helper_voice_player.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/qt/private_files.h"
#include "platform/voice_messages.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// How long the helper may take to start a voice (reading the file); a helper that takes
// longer is stopped (it hangs) and started anew. Its first voice may also wait for the sound
// device to open.
constexpr qint64 kStartLimitMs = 2000;
constexpr qint64 kFirstStartLimitMs = 5000;
// Extra time a voice may take beyond its length before the helper counts as stuck.
constexpr qint64 kGraceMs = 3000;

// Repaints the windows but leaves clicks and keys waiting until the voice has ended.
void LetWindowsRepaint()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::string HelperPath()
{
    for (const fs::path& place : PrivateFilePlaces("tomoka-voice", TOMOKA_VOICE_HELPER_BUILT))
        if (::access(place.c_str(), X_OK) == 0) return place.string();
    return {};
}

// Starts the helper with one end of a socket pair as its standard input and output, and the
// environment the program had when the player was made.
HelperVoicePlayer::Helper StartHelper(const std::vector<std::string>& environment)
{
    HelperVoicePlayer::Helper helper;
    const std::string path = HelperPath();
    if (path.empty()) {
        std::fprintf(stderr, "tomoka: tomoka-voice is missing; the voices stay silent.\n");
        return helper;
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return helper;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};
    std::vector<char*> variables;
    for (const std::string& variable : environment) variables.push_back(const_cast<char*>(variable.c_str()));
    variables.push_back(nullptr);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, path.c_str(), &files, &attributes, arguments, variables.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        return helper;
    }
    helper.process = pid;
    helper.socket = ends[0];
    return helper;
}

// Waits for the helper's next reply, repainting meanwhile; false when it does not come in
// time, the helper is gone, or the wait is interrupted.
bool WaitForReply(int socket, qint64 limitMs, const bool& interrupted, voice_messages::Reply& reply)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < limitMs && !interrupted) {
        pollfd ready{socket, POLLIN, 0};
        const int n = ::poll(&ready, 1, 5);
        if (n > 0) return voice_messages::ReceiveReply(socket, reply);
        if (n < 0 && errno != EINTR) return false;
        LetWindowsRepaint();
    }
    return false;
}

}  // namespace

HelperVoicePlayer::HelperVoicePlayer()
{
    // Copied here: the program may change its environment while the helper starts.
    for (char** variable = environ; *variable; ++variable) environment_.emplace_back(*variable);
    starting_ = std::async(std::launch::async, StartHelper, environment_);
}

HelperVoicePlayer::~HelperVoicePlayer()
{
    StopHelper();
}

HelperVoicePlayer::Helper& HelperVoicePlayer::Connected()
{
    if (starting_.valid()) helper_ = starting_.get();
    return helper_;
}

pid_t HelperVoicePlayer::HelperProcess()
{
    return Connected().process;
}

void HelperVoicePlayer::StopHelper()
{
    Helper& helper = Connected();
    if (helper.process < 0) return;
    ::close(helper.socket);
    // Between voices the helper only waits; it has nothing to finish.
    ::kill(helper.process, SIGKILL);
    while (::waitpid(helper.process, nullptr, 0) < 0 && errno == EINTR) {
    }
    helper = Helper{};
}

void HelperVoicePlayer::Play(const std::string& file)
{
    playing_ = true;
    PlayToEnd(file);
    playing_ = false;
    if (ended_) ended_();
}

void HelperVoicePlayer::StartAgain()
{
    StopHelper();
    if (!HelperPath().empty()) helper_ = StartHelper(environment_);
}

void HelperVoicePlayer::TellStarted()
{
    if (toldStarted_) return;
    toldStarted_ = true;
    if (started_) started_();
}

void HelperVoicePlayer::PlayToEnd(const std::string& file)
{
    lastPlayedSeconds_ = 0;
    interrupted_ = false;
    toldStarted_ = false;
    // The helper's working directory is the one the program had when it started it.
    std::error_code error;
    const fs::path path = file.empty() ? fs::path() : fs::absolute(file, error);
    if (!path.empty() && !error) {
        if (Connected().process < 0) StartAgain();
        if (TryPlay(path.string()) == Attempt::HelperFailed && !interrupted_) {
            StartAgain();
            TryPlay(path.string());
        }
    }
    TellStarted();
}

HelperVoicePlayer::Attempt HelperVoicePlayer::TryPlay(const std::string& path)
{
    Helper& helper = Connected();
    if (helper.process < 0) return Attempt::HelperFailed;
    if (!voice_messages::SendPlay(helper.socket, path)) {
        StopHelper();
        return Attempt::HelperFailed;
    }
    LetWindowsRepaint();
    voice_messages::Reply reply;
    if (!WaitForReply(helper.socket, helper.answered ? kStartLimitMs : kFirstStartLimitMs, interrupted_,
                      reply) ||
        reply.kind != voice_messages::kStarted) {
        StopHelper();
        return Attempt::HelperFailed;
    }
    helper.answered = true;
    lastPlayedSeconds_ = reply.seconds;
    TellStarted();
    // However long the helper says the voice is, it is waited for no longer than the longest.
    const double seconds = std::min(reply.seconds, voice_messages::kLongestVoiceSeconds);
    const auto limit = static_cast<qint64>(seconds * 1000) + kGraceMs;
    if (!WaitForReply(helper.socket, limit, interrupted_, reply) || reply.kind != voice_messages::kEnded)
        StopHelper();
    return Attempt::Done;
}
