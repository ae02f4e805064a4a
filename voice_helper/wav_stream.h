#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A rate and channel count a voice can have; a header that claims others (1 Hz: four
// kilobytes that "last" an hour) is not a voice.
inline bool IsVoiceFormat(int rate, int channels)
{
    return channels >= 1 && channels <= 8 && rate >= 1000 && rate <= 384000;
}

// The samples of a PCM WAV file read piece by piece, so that a voice of any length needs
// only a small buffer. Only plain files are opened: a pipe or a device never blocks.
class WavStream {
public:
    enum class Sample { U8, S16, S32, F32 };  // little-endian, as WAV stores them

    WavStream() = default;
    ~WavStream();
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;

    // False when the file is not a plain file, not a WAV file, or holds samples of a kind
    // that is not read piece by piece (compressed or 24-bit ones).
    bool Open(const std::string& path);

    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    Sample SampleKind() const { return sample_; }
    // The sample bytes left, as far as the file holds them.
    std::uint64_t BytesLeft() const { return left_; }
    std::uint64_t BytesPerSecond() const { return static_cast<std::uint64_t>(rate_) * frameBytes_; }

    // Up to size bytes of samples, whole frames only; 0 at the end or when a read fails.
    size_t Read(char* out, size_t size);

private:
    int fd_ = -1;
    int rate_ = 0;
    int channels_ = 0;
    int frameBytes_ = 0;
    Sample sample_ = Sample::S16;
    std::uint64_t left_ = 0;
};
