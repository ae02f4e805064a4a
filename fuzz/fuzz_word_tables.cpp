// The word-table reader: every line of a word file through ApplyWordLine; the lists never
// hold more than their rows, whatever the counters say.
#include "core/word_tables.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WordTables tables;
    ResetListCounters(tables);
    for (const std::string& line : DecodedLines(AsBytes(data, size)))
        ApplyWordLine(tables, SplitFields(line));
    for (const WordList* list : {&tables.playDumb, &tables.sulky, &tables.excuses, &tables.rightAnswer,
                                 &tables.praiseWords, &tables.scoldWords, &tables.shy, &tables.vague}) {
        for (int i = -1; i <= list->count + 1; ++i) (void)list->Row(i).text.size();
        FuzzCheck(list->Row(0).text.empty() && list->Row(WordList::kRows + 1).text.empty(),
                  "rows outside 1 to 20 read as empty");
    }
    return 0;
}
