#include "conversation/converse.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "conversation/learning.h"
#include "conversation/mood.h"
#include "conversation/speak.h"
#include "conversation/voice.h"
#include "core/text.h"

namespace {

// Whole lines that take back the last learned pair ("違います" stands twice in the list).
constexpr const char* kDenials[] = {
    "いいえ",       "いいや",         "NO",         "ＮＯ",         "ちゃい",       "ちゃう",
    "ちゃうぞ",     "ちゃうわ",       "ちゃうやろ", "ちゃうやんけ", "ちゃうやんか", "違います",
    "ちがう",       "違います",       "違う",       "違った",       "違うぞ",       "それは違う",
    "それは違うぞ", "いいえ違います", "取り消し",   "とりけし",     "そうじゃない", "そうやない",
    "そやない",     "間違い",         "まちがい",   "なし",         "今の無し",     "いまのなし",
    "今のなし",     "ちょっと待て",   "ちょいまち", "ちょい待ち",   "待った",       "まった",
};

// The sleepy answer comes when the draw over the voice-draw scale falls into its top
// quarter (6 and 7 of 0 to 7), about one time in four.
constexpr int kSleepyFrom = kVoiceDrawScale - kVoiceDrawScale / 4;

bool IsDenial(const std::string& input)
{
    return std::any_of(std::begin(kDenials), std::end(kDenials), [&](const char* d) { return input == d; });
}

// Whether the input contains a word of the list; the list ends at its first empty row.
bool ContainsListWord(const std::string& input, const WordList& list)
{
    for (int i = 1; i <= WordList::kRows; ++i) {
        const std::string& word = list.Row(i).text;
        if (TrimBlanks(word).empty()) return false;
        if (Contains(input, word)) return true;
    }
    return false;
}

bool HasText(const WordEntry& entry)
{
    return !TrimBlanks(entry.text).empty();
}

void AnswerPraise(Context& context)
{
    AppState& state = context.state;
    const WordTables& words = state.words;
    state.MoodPoints += 5;
    const int k = static_cast<int>(context.platform.random.Next() * 15 + 1);
    const WordEntry& shy = words.shy.Row(k);
    if (!HasText(shy))
        SayEntry(context, words.vague.Row(2));
    else if (state.MoodPoints >= 0 && state.MoodPoints <= 35)
        SayEntry(context, words.vague.Row(1));
    else
        SayEntry(context, shy);
    state.learned.PendingWord.clear();
}

int ExcuseRow(int mood)
{
    if (mood >= 80 && mood <= 999) return 1;
    if (mood >= 60 && mood <= 79) return 2;
    if (mood >= 40 && mood <= 59) return 3;
    if (mood >= 20 && mood <= 39) return 4;
    return 5;
}

void AnswerScolding(Context& context)
{
    AppState& state = context.state;
    state.MoodPoints -= 5;
    SayEntry(context, state.words.excuses.Row(ExcuseRow(state.MoodPoints)));
    context.stage.ShowFace(state.config.FaceFiles[kFaceTired]);
    state.learned.PendingWord.clear();
}

// The row whose key equals the line, or 0.
int LearnedRowFor(const LearnedPairs& pairs, const std::string& line)
{
    for (int r = 1; r <= LearnedPairs::kRows; ++r)
        if (pairs.rows[static_cast<size_t>(r)].key == line) return r;
    return 0;
}

bool IsNight(const std::string& time)
{
    return time > "20:00:00" || time < "06:00:00";
}

bool SleepyDrawSucceeds(Context& context)
{
    return static_cast<int>(context.platform.random.Next() * kVoiceDrawScale) >= kSleepyFrom;
}

void Sulk(Context& context)
{
    const WordList& sulky = context.state.words.sulky;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int k = static_cast<int>(std::lround(context.platform.random.Next() * 20));
        if (HasText(sulky.Row(k))) {
            SayEntry(context, sulky.Row(k));
            break;
        }
    }
    context.stage.SetSpeech("Zzzzzzzzzz");
}

// Answers a line that reached no fixed answer. Returns false when the answer must not be
// followed by the common finish (the sleepy answer).
bool AnswerUnknown(Context& context, const std::string& input)
{
    AppState& state = context.state;
    std::string current = input;
    if (state.MoodPoints > 79) {
        LearnPair(context, state.learned.PendingWord, current);
        return true;
    }
    if (state.MoodPoints > 29) {
        state.MoodPoints -= 1;
        LearnPair(context, state.learned.PendingWord, current);
        return true;
    }
    if (IsNight(context.platform.clock.TimeText()) && SleepyDrawSucceeds(context)) {
        SayEntry(context, state.words.sleepy);
        state.MoodPoints -= 5;
        return false;
    }
    Sulk(context);
    return true;
}

// Runs the branches after the empty-line test; false when the finish must be skipped.
bool Answer(Context& context, const std::string& input)
{
    AppState& state = context.state;
    const WordTables& words = state.words;
    if (Contains(input, "何時")) {
        context.SayWithEnding(context.platform.clock.TimeText());
    } else if (Contains(input, "何日")) {
        context.SayWithEnding(context.platform.clock.DateText());
    } else if (IsDenial(input)) {
        CancelLastPair(context);
    } else if (ContainsListWord(input, words.praiseWords)) {
        AnswerPraise(context);
    } else if (ContainsListWord(input, words.scoldWords)) {
        AnswerScolding(context);
    } else if (const int r = LearnedRowFor(state.learned, StorableLearnedText(input)); r != 0) {
        const LearnedRow& row = state.learned.rows[static_cast<size_t>(r)];
        Speak(context, row.reply, row.voice);
        state.MoodPoints += 1;
    } else {
        return AnswerUnknown(context, input);
    }
    return true;
}

}  // namespace

void Converse(Context& context, const std::string& typedLine)
{
    const std::string input = TrimBlanks(typedLine);
    if (input.empty()) {
        SayEntry(context, context.state.words.silence);
        return;
    }
    context.platform.random.Reseed();
    if (!Answer(context, input)) return;
    if (TrimBlanks(context.stage.Speech()).empty()) context.stage.SetSpeech(input + "?");
    ShowMoodFace(context);
}
