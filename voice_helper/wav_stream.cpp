#include "voice_helper/wav_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;

std::uint32_t Little(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

bool ReadExactly(int fd, void* out, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, static_cast<char*>(out) + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

WavStream::~WavStream()
{
    if (fd_ >= 0) ::close(fd_);
}

bool WavStream::Open(const std::string& path)
{
    // O_NONBLOCK: opening a pipe must not wait for a writer before it is refused.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return false;

    unsigned char riff[12];
    if (!ReadExactly(fd_, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    std::uint64_t position = sizeof riff;
    bool haveFormat = false;
    for (;;) {
        unsigned char header[8];
        if (!ReadExactly(fd_, header, sizeof header)) return false;
        position += sizeof header;
        const std::uint32_t size = Little(header + 4, 4);
        if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat) return false;
            const std::uint64_t inFile = static_cast<std::uint64_t>(st.st_size) - position;
            left_ = std::min<std::uint64_t>(size, inFile);
            left_ -= left_ % static_cast<std::uint64_t>(frameBytes_);
            return left_ > 0;
        }
        if (std::memcmp(header, "fmt ", 4) == 0 && size >= 16 && size <= 64) {
            unsigned char format[64];
            if (!ReadExactly(fd_, format, size)) return false;
            int tag = static_cast<int>(Little(format, 2));
            channels_ = static_cast<int>(Little(format + 2, 2));
            rate_ = static_cast<int>(Little(format + 4, 4));
            const int bits = static_cast<int>(Little(format + 14, 2));
            if (tag == kFormatExtensible && size >= 26) tag = static_cast<int>(Little(format + 24, 2));
            if (tag == kFormatPcm && bits == 8)
                sample_ = Sample::U8;
            else if (tag == kFormatPcm && bits == 16)
                sample_ = Sample::S16;
            else if (tag == kFormatPcm && bits == 32)
                sample_ = Sample::S32;
            else if (tag == kFormatFloat && bits == 32)
                sample_ = Sample::F32;
            else
                return false;
            if (!IsVoiceFormat(rate_, channels_)) return false;
            frameBytes_ = channels_ * bits / 8;
            haveFormat = true;
            position += size;
            if (size % 2 && ::lseek(fd_, 1, SEEK_CUR) >= 0) ++position;
            continue;
        }
        // Any other chunk is passed over (chunks are padded to an even length).
        const off_t skip = static_cast<off_t>(size) + (size % 2);
        if (::lseek(fd_, skip, SEEK_CUR) < 0) return false;
        position += static_cast<std::uint64_t>(skip);
        if (position >= static_cast<std::uint64_t>(st.st_size)) return false;
    }
}

size_t WavStream::Read(char* out, size_t size)
{
    if (fd_ < 0 || frameBytes_ == 0) return 0;
    size = static_cast<size_t>(std::min<std::uint64_t>(size, left_));
    size -= size % static_cast<size_t>(frameBytes_);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd_, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    done -= done % static_cast<size_t>(frameBytes_);
    left_ = done < size ? 0 : left_ - done;
    return done;
}
