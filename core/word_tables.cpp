#include "core/word_tables.h"

#include <string_view>

namespace {

void AddRow(WordList& list, const std::string& text, const std::string& voice)
{
    ++list.count;
    if (list.count > WordList::kRows) return;  // rows beyond 20 are dropped
    list.rows[static_cast<size_t>(list.count)] = WordEntry{text, voice};
}

}  // namespace

void ResetListCounters(WordTables& t)
{
    for (WordList* list :
         {&t.playDumb, &t.sulky, &t.praiseWords, &t.scoldWords, &t.shy, &t.vague, &t.excuses, &t.rightAnswer})
        list->count = 0;
}

bool ApplyWordLine(WordTables& t, const Fields& f)
{
    const std::string_view key = f[0];
    struct Entry {
        std::string_view key;
        WordEntry* entry;
        std::string* value;
        WordList* list;
        bool withVoice;
    };
    const Entry table[] = {
        {"朝挨拶", &t.morning, nullptr, nullptr, true},
        {"昼挨拶", &t.daytime, nullptr, nullptr, true},
        {"夜挨拶", &t.night, nullptr, nullptr, true},
        {"晩挨拶", &t.evening, nullptr, nullptr, true},
        {"お眠む", &t.sleepy, nullptr, nullptr, true},
        {"疲れた", &t.tired, nullptr, nullptr, true},
        {"睡眠中", nullptr, &t.asleep, nullptr, false},
        {"疑問符", &t.questionEnding, nullptr, nullptr, true},
        {"接続詞", nullptr, &t.conjunction, nullptr, false},
        {"確認語", &t.confirmation, nullptr, nullptr, true},
        {"お話し", &t.invitation, nullptr, nullptr, true},
        {"無言時", &t.silence, nullptr, nullptr, true},
        {"終了時", &t.farewell, nullptr, nullptr, true},
        {"語尾変", nullptr, &t.ending, nullptr, false},
        {"念押し", &t.insistEnding, nullptr, nullptr, true},
        {"ぼける", nullptr, nullptr, &t.playDumb, true},
        {"すねる", nullptr, nullptr, &t.sulky, true},
        {"言い訳", nullptr, nullptr, &t.excuses, true},
        {"正解時", nullptr, nullptr, &t.rightAnswer, true},
        {"誉言葉", nullptr, nullptr, &t.praiseWords, false},
        {"お小言", nullptr, nullptr, &t.scoldWords, false},
        {"照れる", nullptr, nullptr, &t.shy, true},
        {"あいまい", nullptr, nullptr, &t.vague, true},
    };
    for (const Entry& e : table) {
        if (key != e.key) continue;
        if (e.entry) {
            *e.entry = WordEntry{f[1], f[2]};
        } else if (e.value) {
            *e.value = f[1];
        } else {
            AddRow(*e.list, f[1], e.withVoice ? f[2] : std::string());
        }
        return true;
    }
    return false;
}
