#include "conversation/mood.h"

#include <string>

#include "conversation/voice.h"

void ShowMoodFace(Context& context)
{
    AppState& state = context.state;
    const std::string now = context.platform.clock.TimeText();
    const bool night = now > "23:00:00" || now < "06:00:00";
    const int mood = state.MoodPoints;
    if (mood >= 0 && mood <= 29)
        state.FaceIndex = night ? kFaceBlinking : kFaceDispleased;
    else if (mood >= 30 && mood <= 49)
        state.FaceIndex = night ? kFaceSleepy : kFaceTired;
    else if (mood >= 50 && mood <= 80)
        state.FaceIndex = kFaceCheerful;
    else if (mood >= 81 && mood <= 999)
        state.FaceIndex = kFaceLaughing;
    context.stage.ShowFace(state.config.FaceFiles[static_cast<size_t>(state.FaceIndex)]);
    context.stage.SetMoodText(std::to_string(mood));
}

void Greet(Context& context)
{
    AppState& state = context.state;
    const WordTables& words = state.words;
    const std::string t = context.platform.clock.TimeText();
    const auto within = [&t](const char* from, const char* to) { return t >= from && t <= to; };
    if (within("06:00:00", "08:59:59")) {
        SayEntry(context, words.morning);
        state.MoodPoints = 65;
    } else if (within("08:00:00", "17:59:59")) {
        SayEntry(context, words.daytime);
        state.MoodPoints = 50;
    } else if (within("18:00:00", "20:59:59")) {
        SayEntry(context, words.evening);
        state.MoodPoints = 45;
    } else if (within("21:00:00", "23:59:59")) {
        SayEntry(context, words.night);
        state.MoodPoints = 40;
    } else if (within("00:00:00", "01:59:59")) {
        SayEntry(context, words.sleepy);
        state.MoodPoints = 30;
    } else if (within("02:00:00", "05:59:59")) {
        context.stage.SetSpeech(words.asleep);
        state.MoodPoints = 30;
    } else {
        context.stage.SetSpeech(t);
    }
}
