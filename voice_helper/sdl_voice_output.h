#pragma once

#include <functional>
#include <string>

// The sound device, opened once through SDL2 when this is made, and the playing of one WAV
// file on it to its end. Plain C++ and SDL: it runs in the voice helper process.
class SdlVoiceOutput {
public:
    SdlVoiceOutput();
    ~SdlVoiceOutput();
    SdlVoiceOutput(const SdlVoiceOutput&) = delete;
    SdlVoiceOutput& operator=(const SdlVoiceOutput&) = delete;

    // Plays file to its end and returns the seconds of sound handed to the device; 0 when
    // there is no device or the file is missing or unplayable. started(seconds) is called
    // the moment the sound starts; it is not called when nothing plays. The sound stops early
    // when goOn() says false.
    double Play(const std::string& file, const std::function<void(double seconds)>& started,
                const std::function<bool()>& goOn);

private:
    unsigned device_ = 0;
};
