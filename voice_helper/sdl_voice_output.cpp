#include "voice_helper/sdl_voice_output.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/voice_messages.h"
#include "voice_helper/wav_stream.h"

namespace {

// The one format the device is opened with; every voice is converted to it.
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr int kBytesPerSecond = kRate * kChannels * 2;
constexpr Uint16 kDeviceSamples = 1024;
// The device queue is kept this far ahead of what is heard.
constexpr Uint32 kQueueAhead = kBytesPerSecond / 2;
constexpr size_t kReadBytes = 64 << 10;
// Extra time a voice may take before the wait gives up, so a stuck driver never hangs.
constexpr double kGraceSeconds = 2.0;
// Voices in a kind that is not read piece by piece are loaded whole when no larger than this.
constexpr long long kWholeFileLimit = 16 << 20;

SDL_AudioFormat FormatOf(WavStream::Sample sample)
{
    switch (sample) {
        case WavStream::Sample::U8:
            return AUDIO_U8;
        case WavStream::Sample::S16:
            return AUDIO_S16LSB;
        case WavStream::Sample::S32:
            return AUDIO_S32LSB;
        default:
            return AUDIO_F32LSB;
    }
}

// A voice as a source of converted pieces: read from a WavStream, or (for kinds it does not
// read) loaded whole by SDL from a small plain file.
class VoiceSource {
public:
    VoiceSource() = default;
    ~VoiceSource()
    {
        if (stream_) SDL_FreeAudioStream(stream_);
    }
    VoiceSource(const VoiceSource&) = delete;
    VoiceSource& operator=(const VoiceSource&) = delete;

    bool Open(const std::string& file)
    {
        if (wav_.Open(file)) {
            seconds_ =
                std::min(static_cast<double>(wav_.BytesLeft()) / static_cast<double>(wav_.BytesPerSecond()),
                         voice_messages::kLongestVoiceSeconds);
            return Convert(FormatOf(wav_.SampleKind()), wav_.Channels(), wav_.Rate());
        }
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kWholeFileLimit)
            return false;
        SDL_AudioSpec spec;
        Uint8* data = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1, &spec, &data, &length)) return false;
        // Only the part that plays is converted: a low rate would otherwise grow into gigabytes.
        const Uint32 frame = spec.channels * SDL_AUDIO_BITSIZE(spec.format) / 8;
        const double longest = voice_messages::kLongestVoiceSeconds * spec.freq * frame;
        if (frame > 0 && length > longest) length = static_cast<Uint32>(longest) / frame * frame;
        const bool ok = IsVoiceFormat(spec.freq, spec.channels) && length > 0 &&
                        Convert(spec.format, spec.channels, spec.freq) &&
                        SDL_AudioStreamPut(stream_, data, static_cast<int>(length)) == 0 &&
                        SDL_AudioStreamFlush(stream_) == 0;
        SDL_FreeWAV(data);
        whole_ = true;
        seconds_ = std::min(static_cast<double>(SDL_AudioStreamAvailable(stream_)) / kBytesPerSecond,
                            voice_messages::kLongestVoiceSeconds);
        return ok && seconds_ > 0;
    }
    double Seconds() const { return seconds_; }

    // The next converted piece; empty at the end.
    const std::vector<Uint8>& Next()
    {
        piece_.clear();
        while (piece_.empty()) {
            if (SDL_AudioStreamAvailable(stream_) == 0) {
                if (finished_) break;
                FeedStream();
                continue;
            }
            piece_.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream_)));
            const int got = SDL_AudioStreamGet(stream_, piece_.data(), static_cast<int>(piece_.size()));
            piece_.resize(got > 0 ? static_cast<size_t>(got) : 0);
            if (got <= 0) break;
        }
        return piece_;
    }

private:
    bool Convert(SDL_AudioFormat format, int channels, int rate)
    {
        stream_ = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, kFormat, kChannels, kRate);
        return stream_ != nullptr;
    }
    void FeedStream()
    {
        if (whole_) {
            finished_ = true;
            return;
        }
        raw_.resize(kReadBytes);
        const size_t n = wav_.Read(raw_.data(), raw_.size());
        if (n == 0 || SDL_AudioStreamPut(stream_, raw_.data(), static_cast<int>(n)) != 0) {
            SDL_AudioStreamFlush(stream_);
            finished_ = true;
        }
    }

    WavStream wav_;
    SDL_AudioStream* stream_ = nullptr;
    std::vector<char> raw_;
    std::vector<Uint8> piece_;
    double seconds_ = 0;
    bool whole_ = false;
    bool finished_ = false;
};

long long MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

SdlVoiceOutput::SdlVoiceOutput()
{
    // The program handles its own signals; SDL must not take SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = kFormat;
    wanted.channels = kChannels;
    wanted.samples = kDeviceSamples;
    wanted.callback = nullptr;  // queued audio
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}

SdlVoiceOutput::~SdlVoiceOutput()
{
    // The audio subsystem itself is left to the end of the process: shutting it down waits
    // for SDL's device watcher, which only slows the exit.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

double SdlVoiceOutput::Play(const std::string& file, const std::function<void(double seconds)>& started,
                            const std::function<bool()>& goOn)
{
    if (device_ == 0 || file.empty()) return 0;
    VoiceSource voice;
    if (!voice.Open(file)) return 0;
    const std::vector<Uint8>* piece = &voice.Next();
    if (piece->empty()) return 0;
    SDL_PauseAudioDevice(device_, 0);
    started(voice.Seconds());
    const auto start = std::chrono::steady_clock::now();
    const long long limit = static_cast<long long>((voice.Seconds() + kGraceSeconds) * 1000);
    // A voice longer than the longest one plays ends there.
    constexpr unsigned long long kFrame = kChannels * 2;
    const auto playedBytes =
        static_cast<unsigned long long>(voice.Seconds() * kBytesPerSecond) / kFrame * kFrame;
    unsigned long long queued = 0;
    bool failed = false;
    while (MillisecondsSince(start) < limit) {
        // Keep the queue a little ahead of what is heard; then wait for it to run dry.
        while (!piece->empty() && queued < playedBytes && SDL_GetQueuedAudioSize(device_) < kQueueAhead) {
            const auto size =
                static_cast<Uint32>(std::min<unsigned long long>(piece->size(), playedBytes - queued));
            if (SDL_QueueAudio(device_, piece->data(), size) != 0) {
                failed = true;
                break;
            }
            queued += size;
            piece = &voice.Next();
        }
        const bool allQueued = piece->empty() || queued >= playedBytes;
        if (failed || (allQueued && SDL_GetQueuedAudioSize(device_) == 0)) break;
        if (!goOn()) {
            failed = true;
            break;
        }
        SDL_Delay(5);
    }
    // The last block has left the queue but is still in the device's buffer.
    const Uint32 bufferMs = kDeviceSamples * 1000 / kRate + 1;
    if (!failed && MillisecondsSince(start) < limit) SDL_Delay(bufferMs);
    SDL_PauseAudioDevice(device_, 1);
    SDL_ClearQueuedAudio(device_);
    return voice.Seconds();
}
