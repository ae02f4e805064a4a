#include "core/cp932_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/cp932.h"

namespace {

// The rows of texts as the fast sort orders them on the given threads.
std::vector<std::uint32_t> FastOrder(const std::vector<std::string>& texts, int threads)
{
    // What the items hold before does not matter.
    std::vector<Cp932SortItem> items(texts.size(), Cp932SortItem{1, 2, 3, 4});
    SortAsCp932Text(
        items, [&](std::uint32_t row) { return std::string_view(texts[row]); }, threads);
    std::vector<std::uint32_t> rows;
    for (const Cp932SortItem& item : items) rows.push_back(item.row);
    return rows;
}

// The plain sort: a stable sort by whole texts.
std::vector<std::uint32_t> PlainOrder(const std::vector<std::string>& texts)
{
    std::vector<std::uint32_t> rows(texts.size());
    for (size_t row = 0; row < rows.size(); ++row) rows[row] = static_cast<std::uint32_t>(row);
    std::stable_sort(rows.begin(), rows.end(), [&](std::uint32_t a, std::uint32_t b) {
        return CompareCp932AsText(texts[a], texts[b]) < 0;
    });
    return rows;
}

// Texts that share prefixes of every length up to a few keys, from bytes that make every
// kind of character boundary: ASCII, NUL, double-byte characters whose trail byte could lead
// one, a lead byte without a trail, bytes that decode to U+FFFD, half-width katakana (above
// the kanji in text order), and the two codes of "∵", which decode alike. Some texts are
// repeated, so that equal texts keep their rows' order.
std::vector<std::string> RandomTexts(size_t count, std::mt19937& random)
{
    const std::vector<std::string> pieces = {
        "a",    "1",    "/",    " ",    std::string(1, '\0'), "\x91\xE6", "\x88\x9F",
        "\x81", "\x80", "\xFF", "\xB1", "\x81\xE6",           "\x87\x9A", "\x82\xA0"};
    std::vector<std::string> stems;
    for (int i = 0; i < 40; ++i) {
        std::string stem;
        for (size_t n = random() % 30; n > 0; --n) stem += pieces[random() % pieces.size()];
        stems.push_back(stem);
    }
    std::vector<std::string> texts;
    while (texts.size() < count) {
        if (!texts.empty() && random() % 8 == 0) {
            texts.push_back(texts[random() % texts.size()]);
            continue;
        }
        std::string text = stems[random() % stems.size()];
        for (size_t n = random() % 5; n > 0; --n) text += pieces[random() % pieces.size()];
        texts.push_back(text);
    }
    return texts;
}

}  // namespace

TEST(Cp932Sort, EveryCharacterFitsTheKey)
{
    // A key holds a code point + 1 in 16 bits.
    for (int b = 0; b < 256; ++b) {
        const std::string single(1, static_cast<char>(b));
        ASSERT_LT(Cp932CharAt(single, 0).codePoint, 0xFFFFu) << b;
        for (int t = 0; t < 256; ++t) {
            const std::string pair = single + static_cast<char>(t);
            ASSERT_LT(Cp932CharAt(pair, 0).codePoint, 0xFFFFu) << b << " " << t;
        }
    }
}

TEST(Cp932Sort, OrdersAsAStableSortOfTheTexts)
{
    std::mt19937 random(27);
    // Lists small enough for one thread, and large enough to be split among several.
    for (const size_t count : {0, 1, 2, 17, 300, 5000, 200000}) {
        const std::vector<std::string> texts = RandomTexts(count, random);
        const std::vector<std::uint32_t> plain = PlainOrder(texts);
        for (const int threads : {1, 2, 4})
            ASSERT_EQ(FastOrder(texts, threads), plain) << count << " " << threads;
    }
}

TEST(Cp932Sort, LongEqualTextsAndSchedulesOfOneMonth)
{
    // Texts that agree over many keys; records that all begin alike.
    std::vector<std::string> texts;
    for (int i = 0; i < 100000; ++i) {
        texts.push_back("2026/12/" + std::to_string(10 + i % 19) + " \x91\xE6" + std::to_string(i % 997));
        if (i % 1000 == 0) texts.push_back(std::string(5000, 'x') + std::to_string(i % 3));
    }
    const std::vector<std::uint32_t> plain = PlainOrder(texts);
    for (const int threads : {1, 3}) EXPECT_EQ(FastOrder(texts, threads), plain) << threads;
}

TEST(Cp932Sort, AnExceptionOnAnyThreadReachesTheCaller)
{
    // Every row is read at least once, whichever thread reads it.
    std::mt19937 random(3);
    const std::vector<std::string> texts = RandomTexts(100000, random);
    for (const int threads : {1, 4}) {
        std::vector<Cp932SortItem> items(texts.size());
        const auto bytesOf = [&](std::uint32_t row) {
            if (row == 77777) throw std::runtime_error("unreadable");
            return std::string_view(texts[row]);
        };
        EXPECT_THROW(SortAsCp932Text(items, bytesOf, threads), std::runtime_error) << threads;
    }
}
