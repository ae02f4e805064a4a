#include "conversation/voice.h"

#include "core/line_file.h"
#include "core/text.h"

void PlayVoice(Context& context, const std::string& file)
{
    context.stage.SetVoiceName(file);
    if (!TrimBlanks(file).empty() && FileExists(file)) {
        context.stage.Repaint();
        context.platform.voice.Play(file);
    }
    context.stage.SetVoiceName("");
}

void SayEntry(Context& context, const WordEntry& entry)
{
    context.stage.SetSpeech(entry.text);
    PlayVoice(context, entry.voice);
}
