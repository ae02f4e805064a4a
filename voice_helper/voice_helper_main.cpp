// tomoka-voice: plays the WAV files the program asks for, one at a time, on a sound device it
// opens once when it starts. It is a process of its own so that loading SDL, and the sound
// and display libraries SDL brings along, never holds up or slows the program's windows.
// The program starts it with one end of a stream socket as standard input and output; it ends
// when the program closes the socket or is gone (which closes the socket too), also in the
// middle of a voice.
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/voice_messages.h"
#include "voice_helper/sdl_voice_output.h"

namespace {

// True while the program is there: it sends nothing while a voice plays, so anything to read
// then is the end of the socket.
bool ProgramIsThere()
{
    pollfd socket{STDIN_FILENO, POLLIN | POLLRDHUP, 0};
    return ::poll(&socket, 1, 0) == 0;
}

}  // namespace

int main()
{
    // A Ctrl+C or a logout reaches the program, which still says its farewell through this
    // process; this process ends with the program.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGTERM, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);

    SdlVoiceOutput output;
    std::string file;
    while (voice_messages::ReceivePlay(STDIN_FILENO, file)) {
        bool told = false;
        output.Play(
            file, [&told](double seconds) { told = voice_messages::SendStarted(STDOUT_FILENO, seconds); },
            ProgramIsThere);
        if (!told && !voice_messages::SendStarted(STDOUT_FILENO, 0)) break;
        if (!voice_messages::SendEnded(STDOUT_FILENO)) break;
    }
    // Without SDL_Quit, which would wait for SDL's device watcher.
    std::_Exit(0);
}
