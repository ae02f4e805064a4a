#pragma once

#include <array>
#include <string>

#include "core/fields.h"

// A text with the voice file that goes with it.
struct WordEntry {
    std::string text;
    std::string voice;
};

// Rows 1 to 20 (row 0 is never filled). A row never filled reads as two empty texts.
struct WordList {
    static constexpr int kRows = 20;
    std::array<WordEntry, kRows + 1> rows;
    int count = 0;  // the loader's row counter

    const WordEntry& Row(int i) const
    {
        static const WordEntry kEmpty;
        return i >= 1 && i <= kRows ? rows[static_cast<size_t>(i)] : kEmpty;
    }
};

// The 23 categories of the basic word file.
struct WordTables {
    WordEntry morning;         // 朝挨拶
    WordEntry daytime;         // 昼挨拶
    WordEntry night;           // 夜挨拶
    WordEntry evening;         // 晩挨拶
    WordEntry sleepy;          // お眠む
    WordEntry tired;           // 疲れた
    std::string asleep;        // 睡眠中
    WordEntry questionEnding;  // 疑問符
    std::string conjunction;   // 接続詞
    WordEntry confirmation;    // 確認語
    WordEntry invitation;      // お話し
    WordEntry silence;         // 無言時
    WordEntry farewell;        // 終了時
    std::string ending;        // 語尾変: the sentence ending
    WordEntry insistEnding;    // 念押し
    WordList playDumb;         // ぼける
    WordList sulky;            // すねる
    WordList excuses;          // 言い訳
    WordList rightAnswer;      // 正解時
    WordList praiseWords;      // 誉言葉 (texts only)
    WordList scoldWords;       // お小言 (texts only)
    WordList shy;              // 照れる
    WordList vague;            // あいまい
};

// Sets the eight list counters to 0, as opening a word file does.
void ResetListCounters(WordTables& tables);

// Applies one split line; returns false when field 0 is no category key.
bool ApplyWordLine(WordTables& tables, const Fields& fields);
