#include "platform/qt/sdl_voice_player.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/voice_messages.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// How long the helper may take to start a voice (opening the device, reading the file).
constexpr qint64 kStartLimitMs = 10000;
// Extra time a voice may take beyond its length before the helper counts as stuck.
constexpr qint64 kGraceMs = 3000;

// Repaints the windows but leaves clicks and keys waiting until the voice has ended.
void LetWindowsRepaint()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// tomoka-voice beside the program or where an installation puts it; a program run from the
// build folder (a test, a benchmark) uses the one built there.
std::string HelperPath()
{
    std::error_code error;
    const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    if (error) return {};
    std::vector<fs::path> places = {folder / "tomoka-voice", folder / TOMOKA_PRIVATE_FROM_BIN "/tomoka-voice"};
    const std::string built = TOMOKA_BUILD_DIR "/";
    if ((folder.string() + "/").starts_with(built)) places.emplace_back(TOMOKA_VOICE_HELPER_BUILT);
    for (const fs::path& place : places)
        if (::access(place.c_str(), X_OK) == 0) return place.string();
    return {};
}

// Starts the helper with one end of a socket pair as its standard input and output.
pid_t StartHelper(int& socket)
{
    const std::string path = HelperPath();
    if (path.empty()) {
        std::fprintf(stderr, "tomoka: tomoka-voice is missing; the voices stay silent.\n");
        return -1;
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return -1;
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
    const std::string parent = std::to_string(::getpid());
    char* const arguments[] = {const_cast<char*>(path.c_str()), const_cast<char*>(parent.c_str()), nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, path.c_str(), &files, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        return -1;
    }
    socket = ends[0];
    return pid;
}

// Waits for the helper's next reply, repainting meanwhile; false when it does not come in
// time or the helper is gone.
bool WaitForReply(int socket, qint64 limitMs, voice_messages::Reply& reply)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < limitMs) {
        pollfd ready{socket, POLLIN, 0};
        const int n = ::poll(&ready, 1, 5);
        if (n > 0) return voice_messages::ReceiveReply(socket, reply);
        if (n < 0 && errno != EINTR) return false;
        LetWindowsRepaint();
    }
    return false;
}

}  // namespace

SdlVoicePlayer::SdlVoicePlayer()
{
    helper_ = StartHelper(socket_);
}

SdlVoicePlayer::~SdlVoicePlayer()
{
    StopHelper();
}

void SdlVoicePlayer::StopHelper()
{
    if (helper_ < 0) return;
    ::close(socket_);
    socket_ = -1;
    // Between voices the helper only waits; it has nothing to finish.
    ::kill(helper_, SIGKILL);
    while (::waitpid(helper_, nullptr, 0) < 0 && errno == EINTR) {
    }
    helper_ = -1;
}

void SdlVoicePlayer::Play(const std::string& file)
{
    PlayToEnd(file);
    if (ended_) ended_();
}

void SdlVoicePlayer::PlayToEnd(const std::string& file)
{
    lastPlayedSeconds_ = 0;
    const auto started = [&] {
        if (started_) started_();
    };
    if (file.empty() || helper_ < 0) return started();
    // The helper's working directory is the one the program had when it started it.
    std::error_code error;
    const fs::path path = fs::absolute(file, error);
    if (error) return started();
    if (!voice_messages::SendPlay(socket_, path.string())) {
        StopHelper();
        return started();
    }
    LetWindowsRepaint();
    voice_messages::Reply reply;
    if (!WaitForReply(socket_, kStartLimitMs, reply) || reply.kind != voice_messages::kStarted) {
        StopHelper();
        return started();
    }
    lastPlayedSeconds_ = reply.seconds;
    started();
    const auto limit = static_cast<qint64>(reply.seconds * 1000) + kGraceMs;
    if (!WaitForReply(socket_, limit, reply) || reply.kind != voice_messages::kEnded) StopHelper();
}
