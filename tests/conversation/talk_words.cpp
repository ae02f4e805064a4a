#include "tests/conversation/talk_words.h"

#include <fstream>

namespace {

const char* const kVoices[] = {"silence", "ask",     "sure",    "shy1",    "shy2",
                               "vague1",  "vague2",  "excuse1", "excuse2", "excuse3",
                               "excuse4", "excuse5", "sleepy",  "sulk",    "right1"};

WordEntry Entry(const std::string& text, const std::string& voice)
{
    return {text, voice + ".wav"};
}

}  // namespace

void FillTalkWords(AppState& state)
{
    WordTables& w = state.words;
    w.ending = "よ";
    w.silence = Entry("なあに", "silence");
    w.questionEnding = Entry("って何？", "ask");
    w.insistEnding = Entry("なのね", "sure");
    w.praiseWords.rows[1].text = "かわいい";
    w.praiseWords.rows[2].text = "えらい";
    w.scoldWords.rows[1].text = "ばか";
    w.scoldWords.rows[2].text = "だめ";
    w.shy.rows[1] = Entry("てれる", "shy1");
    w.shy.rows[2] = Entry("はずかしい", "shy2");
    w.vague.rows[1] = Entry("ふうん", "vague1");
    w.vague.rows[2] = Entry("そうかな", "vague2");
    for (int i = 1; i <= 5; ++i)
        w.excuses.rows[static_cast<size_t>(i)] =
            Entry("言い訳" + std::to_string(i), "excuse" + std::to_string(i));
    w.sleepy = Entry("ねむい", "sleepy");
    w.sulky.rows[5] = Entry("ふん", "sulk");
    w.rightAnswer.rows[1] = Entry("", "right1");
    for (size_t i = 0; i < state.config.FaceFiles.size(); ++i)
        state.config.FaceFiles[i] = "face" + std::to_string(i);
}

void CreateTalkVoices()
{
    for (const char* voice : kVoices) std::ofstream(std::string(voice) + ".wav");
}

void FillLearnedRows(LearnedPairs& pairs, int first, int last)
{
    for (int r = first; r <= last; ++r) {
        const std::string key = "k" + std::to_string(r);
        pairs.rows[static_cast<size_t>(r)] = LearnedRow{key, key + "!", ""};
    }
}
