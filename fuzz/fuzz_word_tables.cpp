// The word-table reader. The input runs as a word file through ApplyWordLine, and the lists
// never show more than their rows. Then it is read as choices that make a word file of known
// lines (every category, text and voice, lists longer than twenty rows, unknown keys), and
// each category must hold what its last line said, each list its first twenty lines in order.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/word_tables.h"
#include "fuzz/fuzz_support.h"

namespace {

struct Category {
    std::string_view key;
    WordEntry WordTables::*entry;
    std::string WordTables::*value;
    WordList WordTables::*list;
    bool withVoice;
};

constexpr Category kCategories[] = {
    {"朝挨拶", &WordTables::morning, nullptr, nullptr, true},
    {"昼挨拶", &WordTables::daytime, nullptr, nullptr, true},
    {"夜挨拶", &WordTables::night, nullptr, nullptr, true},
    {"晩挨拶", &WordTables::evening, nullptr, nullptr, true},
    {"お眠む", &WordTables::sleepy, nullptr, nullptr, true},
    {"疲れた", &WordTables::tired, nullptr, nullptr, true},
    {"睡眠中", nullptr, &WordTables::asleep, nullptr, false},
    {"疑問符", &WordTables::questionEnding, nullptr, nullptr, true},
    {"接続詞", nullptr, &WordTables::conjunction, nullptr, false},
    {"確認語", &WordTables::confirmation, nullptr, nullptr, true},
    {"お話し", &WordTables::invitation, nullptr, nullptr, true},
    {"無言時", &WordTables::silence, nullptr, nullptr, true},
    {"終了時", &WordTables::farewell, nullptr, nullptr, true},
    {"語尾変", nullptr, &WordTables::ending, nullptr, false},
    {"念押し", &WordTables::insistEnding, nullptr, nullptr, true},
    {"ぼける", nullptr, nullptr, &WordTables::playDumb, true},
    {"すねる", nullptr, nullptr, &WordTables::sulky, true},
    {"言い訳", nullptr, nullptr, &WordTables::excuses, true},
    {"正解時", nullptr, nullptr, &WordTables::rightAnswer, true},
    {"誉言葉", nullptr, nullptr, &WordTables::praiseWords, false},
    {"お小言", nullptr, nullptr, &WordTables::scoldWords, false},
    {"照れる", nullptr, nullptr, &WordTables::shy, true},
    {"あいまい", nullptr, nullptr, &WordTables::vague, true},
};
constexpr unsigned kCount = std::size(kCategories);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        WordTables tables;
        ResetListCounters(tables);
        for (const std::string& line : DecodedLines(AsBytes(data, size)))
            ApplyWordLine(tables, SplitFields(line));
        for (const Category& c : kCategories) {
            if (!c.list) continue;
            const WordList& list = tables.*c.list;
            FuzzCheck(list.Row(0).text.empty() && list.Row(WordList::kRows + 1).text.empty(),
                      "rows outside 1 to 20 read as empty");
        }
    }

    FuzzChoices choices(AsBytes(data, size));
    WordTables tables;
    ResetListCounters(tables);
    std::vector<WordEntry> last(kCount);
    std::vector<std::vector<WordEntry>> rows(kCount);
    while (!choices.Empty()) {
        const unsigned pick = choices.Below(kCount + 1);
        const std::string text = choices.Text(10, {",", "："});
        const std::string voice = choices.Text(6, {",", "："});
        if (pick == kCount) {
            // An unknown key changes nothing that is checked below.
            FuzzCheck(!ApplyWordLine(tables, SplitFields("x" + text + "：" + voice)),
                      "an unknown key is refused");
            continue;
        }
        const Category& c = kCategories[pick];
        FuzzCheck(
            ApplyWordLine(tables, SplitFields(std::string(c.key) + "：" + text + "," + voice + ",extra")),
            "every category is known");
        const WordEntry entry{text, c.withVoice ? voice : std::string()};
        last[pick] = entry;
        rows[pick].push_back(entry);
    }
    for (unsigned k = 0; k < kCount; ++k) {
        const Category& c = kCategories[k];
        if (c.entry) {
            const WordEntry& entry = tables.*c.entry;
            FuzzCheck(entry.text == last[k].text && entry.voice == last[k].voice,
                      "the last line of a category counts");
        } else if (c.value) {
            FuzzCheck(tables.*c.value == last[k].text, "the last line of a text category counts");
        } else {
            const WordList& list = tables.*c.list;
            for (int r = 1; r <= WordList::kRows; ++r) {
                const WordEntry want =
                    static_cast<size_t>(r) <= rows[k].size() ? rows[k][r - 1] : WordEntry{};
                FuzzCheck(list.Row(r).text == want.text && list.Row(r).voice == want.voice,
                          "a list holds its first twenty lines in order");
            }
        }
    }
    return 0;
}
