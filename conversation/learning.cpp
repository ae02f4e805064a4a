#include "conversation/learning.h"

#include "conversation/voice.h"
#include "core/text.h"

namespace {

int FirstFreeRowOrLast(const LearnedPairs& pairs)
{
    for (int r = 1; r < LearnedPairs::kRows; ++r)
        if (pairs.IsFree(r)) return r;
    return LearnedPairs::kRows;
}

// The line followed by a table's text, with the table's voice.
void SayWithTable(Context& context, const std::string& line, const WordEntry& table)
{
    SayEntry(context, WordEntry{line + table.text, table.voice});
}

}  // namespace

void LearnPair(Context& context, std::string& pending, std::string& current)
{
    if (TrimBlanks(current).empty()) return;
    const WordTables& words = context.state.words;
    if (TrimBlanks(pending).empty()) {
        SayWithTable(context, current, words.questionEnding);
        pending = current;
        return;
    }
    SayWithTable(context, current, words.insistEnding);
    LearnedPairs& pairs = context.state.learned;
    const int r = FirstFreeRowOrLast(pairs);
    LearnedRow& row = pairs.rows[static_cast<size_t>(r)];
    // Stored in the form the file keeps, so the pair reads back the same after a restart.
    row.key = StorableLearnedText(pending);
    row.reply = StorableLearnedText(current);
    pending.clear();
    current.clear();
    pairs.LastPairFlag = 1;
    pairs.LastPairRow = r;
}

void CancelLastPair(Context& context)
{
    LearnedPairs& pairs = context.state.learned;
    const int r = pairs.LastPairRow;
    if (pairs.LastPairFlag == 0 || r < 1 || r > LearnedPairs::kRows) {
        context.SayWithEnding("取り消しする言葉がわからないの");
        return;
    }
    LearnedRow& row = pairs.rows[static_cast<size_t>(r)];
    context.SayWithEnding(row.key + " と " + row.reply + "は関係なかった");
    row.key.clear();
    row.reply.clear();
    pairs.PendingWord.clear();
    pairs.LastPairFlag = 0;
    pairs.LastPairRow = 0;
}
