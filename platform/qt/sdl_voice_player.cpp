#include "platform/qt/sdl_voice_player.h"

SdlVoicePlayer::SdlVoicePlayer() = default;
SdlVoicePlayer::~SdlVoicePlayer() = default;

void SdlVoicePlayer::Play(const std::string&) {}

bool SdlVoicePlayer::OpenDevice()
{
    return false;
}
