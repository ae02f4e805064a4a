#pragma once

#include <string>

// What the program and its voice helper say to each other over a stream socket.
// The program asks for one file: its byte length (4 bytes) and its bytes.
// The helper answers twice: 'S' and the seconds of sound (8 bytes) once the voice has started,
// or 0 seconds at once when it plays nothing; then 'E' once the voice has ended.
// Numbers are in the host's byte order (both ends run on the same machine). Every write
// is one call, so a closed peer never kills the writer with SIGPIPE.
namespace voice_messages {

constexpr char kStarted = 'S';
// The longest a voice plays, and is waited for, whatever its file claims: a voice is a line
// of speech, and the program takes no clicks or keys while it plays.
constexpr double kLongestVoiceSeconds = 30;
constexpr char kEnded = 'E';

struct Reply {
    char kind = 0;
    double seconds = 0;
};

bool SendPlay(int socket, const std::string& file);
// False when the peer has closed its end, or on a read error.
bool ReceivePlay(int socket, std::string& file);
bool SendStarted(int socket, double seconds);
bool SendEnded(int socket);
// Reads one whole reply; false when the peer is gone or sent something else.
bool ReceiveReply(int socket, Reply& reply);

}  // namespace voice_messages
