#include "conversation/speak.h"

#include "conversation/mood.h"
#include "conversation/voice.h"

void Speak(Context& context, const std::string& text, const std::string& voice)
{
    const AppState& state = context.state;
    const auto& faces = state.config.FaceFiles;
    context.stage.ShowFace(faces[kFaceMouthOpen]);
    context.stage.ShowFace(state.MoodPoints > 80 ? faces[kFaceFlowers] : faces[kFaceBlinking]);
    context.SayWithEnding(text);
    context.stage.ShowFace(faces[kFaceMouthOpen]);
    if (!voice.empty()) {
        PlayVoice(context, voice);
    } else {
        int k = static_cast<int>(context.platform.random.Next() * kVoiceDrawScale);
        if (k <= 0) k = 1;
        PlayVoice(context, state.words.rightAnswer.Row(k).voice);
    }
    ShowMoodFace(context);
}
