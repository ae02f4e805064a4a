#include "platform/voice_messages.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace voice_messages {
namespace {

// A file name longer than this is no file name.
constexpr std::uint32_t kLongestName = 1 << 16;

bool SendAll(int socket, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(socket, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReceiveAll(int socket, char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::recv(socket, data, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool SendPlay(int socket, const std::string& file)
{
    if (file.size() > kLongestName) return false;
    const auto length = static_cast<std::uint32_t>(file.size());
    std::string message(sizeof length, '\0');
    std::memcpy(message.data(), &length, sizeof length);
    message += file;
    return SendAll(socket, message.data(), message.size());
}

bool ReceivePlay(int socket, std::string& file)
{
    std::uint32_t length = 0;
    if (!ReceiveAll(socket, reinterpret_cast<char*>(&length), sizeof length) || length > kLongestName)
        return false;
    file.assign(length, '\0');
    return ReceiveAll(socket, file.data(), length);
}

bool SendStarted(int socket, double seconds)
{
    char message[1 + sizeof seconds];
    message[0] = kStarted;
    std::memcpy(message + 1, &seconds, sizeof seconds);
    return SendAll(socket, message, sizeof message);
}

bool SendEnded(int socket)
{
    return SendAll(socket, &kEnded, 1);
}

bool ReceiveReply(int socket, Reply& reply)
{
    if (!ReceiveAll(socket, &reply.kind, 1)) return false;
    reply.seconds = 0;
    if (reply.kind == kEnded) return true;
    return reply.kind == kStarted &&
           ReceiveAll(socket, reinterpret_cast<char*>(&reply.seconds), sizeof reply.seconds);
}

}  // namespace voice_messages
