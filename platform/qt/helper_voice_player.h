#pragma once

#include <sys/types.h>

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "platform/voice_player.h"

// Plays WAV files through SDL2 and waits until the sound has ended, repainting the
// windows meanwhile but holding back clicks and keys. SDL runs in a helper process
// (tomoka-voice) that is started when the player is made and opens the sound device at
// once, so the windows are neither held up nor slowed by the sound system; without a device
// or without the helper every voice is silence. A helper that is gone or does not answer in
// time is started anew, once for each voice. The helper is started on a thread of its own, so
// the program does not wait while the system sets the new process up. Voices are read piece by piece while
// they play, so a long file never needs more than a small buffer.
class HelperVoicePlayer : public VoicePlayer {
public:
    HelperVoicePlayer();
    ~HelperVoicePlayer() override;
    HelperVoicePlayer(const HelperVoicePlayer&) = delete;
    HelperVoicePlayer& operator=(const HelperVoicePlayer&) = delete;

    void Play(const std::string& file) override;
    // Seconds of sound the last Play handed to the device; 0 when it played nothing.
    double LastPlayedSeconds() const { return lastPlayedSeconds_; }

    // Ends the wait for the voice that plays now at once (a quit signal); the voice stops.
    void Interrupt() { interrupted_ = true; }
    // True while Play waits for a voice.
    bool IsPlaying() const { return playing_; }

    // Called when a voice has started playing, or has been found to be unplayable.
    void OnStarted(std::function<void()> started) { started_ = std::move(started); }
    // Called when Play returns.
    void OnEnded(std::function<void()> ended) { ended_ = std::move(ended); }

    // The helper's process id, or -1 when there is none (for tests).
    pid_t HelperProcess();

    struct Helper {
        pid_t process = -1;
        int socket = -1;        // the program's end of the pair
        bool answered = false;  // it has started a voice before: the sound device is open
    };

private:
    enum class Attempt { Done, HelperFailed };

    // The helper, once its start has ended.
    Helper& Connected();
    void PlayToEnd(const std::string& file);
    // One request to the helper; HelperFailed when it was gone or did not start the voice in time.
    Attempt TryPlay(const std::string& path);
    void StartAgain();
    void StopHelper();
    void TellStarted();
    std::vector<std::string> environment_;
    std::future<Helper> starting_;
    Helper helper_;
    bool interrupted_ = false;
    bool playing_ = false;
    bool toldStarted_ = false;
    std::function<void()> started_;
    std::function<void()> ended_;
    double lastPlayedSeconds_ = 0;
};
