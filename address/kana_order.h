#pragma once

#include <string>
#include <string_view>

// A key that orders readings (CP932: hiragana, full- or half-width katakana) as a Japanese
// index orders them, compared byte for byte: first by the plain kana, voiced and small kana
// taken as their plain letter (か = が, つ = っ) and a long-vowel mark as the vowel before
// it, hiragana and katakana alike, blanks left out; then, between readings equal so far,
// small before plain, before voiced, before half-voiced. Characters that are not kana come
// after the kana, by their code; an empty reading comes after every other.
std::string KanaSortKey(std::string_view cp932Reading);
// The same, appended to out (no allocation once out has grown).
void AppendKanaSortKey(std::string_view cp932Reading, std::string& out);
