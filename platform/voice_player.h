#pragma once

#include <string>

// Plays one waveform file and returns when it has ended. An empty name, a missing or
// unplayable file, or no audio device returns at once and silently.
class VoicePlayer {
public:
    virtual ~VoicePlayer() = default;
    virtual void Play(const std::string& file) = 0;
};
