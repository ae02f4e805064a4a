#include "address/csv_line.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/address/address_fixture.h"

namespace {

AddressFields Values(std::initializer_list<const char*> values)
{
    AddressFields fields;
    int i = 0;
    for (const char* v : values) fields.values[i++] = v;
    return fields;
}

}  // namespace

TEST(BuildCsvLine, BothStyles)
{
    struct Case {
        AddressFields fields;
        int mode;
        std::string expected;
    };
    const std::string emptyQuoted = R"("","","","","","","","","","","","","","","")";
    const Case cases[] = {
        {Values({"", "", "山田"}), kCsvQuoted, R"("","","山田","","","","","","","","","","","","")"},
        {Values({"", "", "山田"}), kCsvBare, ",,山田,,,,,,,,,,,,"},
        {AddressFields{}, kCsvQuoted, emptyQuoted},
        {Values({"S  ", "  x  "}), kCsvBare, "S,  x,,,,,,,,,,,,,"},
        // Commas and quotes are quoted with doubled quotes in both styles.
        {Values({"a,b", "say \"hi\""}), kCsvBare, R"("a,b","say ""hi""",,,,,,,,,,,,,)"},
        {Values({"a,b", "\""}), kCsvQuoted, R"("a,b","""","","","","","","","","","","","","","")"},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildCsvLine(c.fields, c.mode), c.expected);
}

TEST(ParseCsvLine, ColumnsQuotesAndBadInput)
{
    struct Case {
        std::string line;
        AddressFields expected;
    };
    const Case cases[] = {
        {"a,b,c", Values({"a", "b", "c"})},
        {R"("a,b",c)", Values({"a,b", "c"})},
        {"a,b", Values({"a", "b"})},
        {R"("x""y","""")", Values({"x\"y", "\""})},
        {R"("",,"z")", Values({"", "", "z"})},
        {R"("ab"cd,e)", Values({"ab", "cd", "e"})},  // text after a closing quote starts the next column
        {R"("unbalanced,rest)", Values({"unbalanced,rest"})},
        {R"(a"b,c)", Values({"a\"b", "c"})},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17",
         Values({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"})},
        {"", AddressFields{}},
        {",", AddressFields{}},
        {"\"", AddressFields{}},
        {"a\rb,c", Values({"a\rb", "c"})},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseCsvLine(c.line), c.expected) << c.line;

    AddressFields binary;
    binary[AddressField::Id] = std::string("\0\x01\xff", 3);
    binary[AddressField::Birthday] = "\x81";
    EXPECT_EQ(ParseCsvLine(std::string("\0\x01\xff,\x81", 5)), binary);

    const std::string huge(100000, 'x');
    EXPECT_EQ(ParseCsvLine(huge + "," + huge)[AddressField::Birthday].size(), huge.size());
    EXPECT_EQ(ParseCsvLine("\"" + huge)[AddressField::Id].size(), huge.size());
}

TEST(CsvLine, RoundTripKeepsEveryValue)
{
    const AddressFields tricky = Values({"S", "1999/1/1", "山田 \"ﾔﾏ\" 太郎", "03,1234", "\"", ",", "\"\"",
                                         "a\"", "\"b", "表,示", "", "x,\"y\",z", "ｶﾅ", "1", ""});
    for (const int mode : {kCsvQuoted, kCsvBare}) EXPECT_EQ(ParseCsvLine(BuildCsvLine(tricky, mode)), tricky);
}

// The values as views are the values ParseCsvLine copies, on lines made of the awkward
// pieces.
TEST(ParseCsvLineViews, AgreesWithTheCopyingParser)
{
    const std::vector<std::string> pieces = {"a", "bc", ",",    "\"",         "\"\"",
                                             " ", "山", "\x81", "1999/12/31", ""};
    std::mt19937 random(15);
    std::string unescaped;
    for (int round = 0; round < 50000; ++round) {
        std::string line;
        for (size_t n = random() % 40; n > 0; --n) line += pieces[random() % pieces.size()];
        RawFieldViews views;
        ParseCsvLineViews(line, views, unescaped);
        const AddressFields copied = ParseCsvLine(line);
        for (int i = 0; i < kAddressFieldCount; ++i) ASSERT_EQ(views[i], copied.values[i]) << line;
    }
}

namespace {

// Whether a record ends inside a quoted value, walked a byte at a time.
bool EndsInsideQuotesBytewise(std::string_view r)
{
    size_t i = 0;
    for (;;) {
        if (i < r.size() && r[i] == '"') {
            for (++i;; ++i) {
                if (i >= r.size()) return true;
                if (r[i] != '"') continue;
                if (i + 1 < r.size() && r[i + 1] == '"') {
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            if (i >= r.size()) return false;
            if (r[i] == ',') ++i;
            continue;
        }
        while (i < r.size() && r[i] != ',') ++i;
        if (i >= r.size()) return false;
        ++i;
    }
}

// A line of fewer than `most` values from `values`, joined by commas: most quoted, some bare,
// a few with only an opening or only a closing quote.
std::string RandomValuesLine(std::mt19937& random, const std::vector<std::string>& values, size_t most)
{
    std::string line;
    for (size_t n = random() % most; n > 0; --n) {
        if (!line.empty()) line += ',';
        const std::string value = values[random() % values.size()];
        const unsigned style = random() % 12;
        line += style < 8     ? "\"" + value + "\""
                : style < 10  ? value
                : style == 10 ? "\"" + value
                              : value + "\"";
    }
    return line;
}

}  // namespace

// Lines long enough to span several of the 64-byte steps of the fast walk.
TEST(EndsInsideQuotes, AgreesWithABytewiseWalk)
{
    const std::vector<std::string> pieces = {"a", "bcdefghijklmnopq", ",", "\"", "\"\"", ",\"", "山", ""};
    std::mt19937 random(64);
    for (int round = 0; round < 50000; ++round) {
        std::string line;
        for (size_t n = random() % 60; n > 0; --n) line += pieces[random() % pieces.size()];
        ASSERT_EQ(EndsInsideQuotes(line), EndsInsideQuotesBytewise(line)) << line;
    }
    // Lines of quoted values, mostly well formed: the quick count of their quotes.
    const std::vector<std::string> values = {"",     "a",    "x,y",    std::string(70, 'v'),
                                             "\"\"", "山田", "x\"\"y", "\"\"\"\""};
    for (int round = 0; round < 50000; ++round) {
        const std::string line = RandomValuesLine(random, values, 20);
        ASSERT_EQ(EndsInsideQuotes(line), EndsInsideQuotesBytewise(line)) << line;
    }
}

// The lengths found from the quotes and commas alone are those of the values taken out, for
// every line they are given for; the usual quoted lines, also past 64 bytes and with more than
// fifteen values, are given for.
TEST(PlainValueLengths, AreThoseOfTheValuesTakenOut)
{
    const std::vector<std::string> pieces = {"a", "bcdefghijklmnopq", ",", "\"", "\"\"", ",\"", "山", " ", ""};
    const std::vector<std::string> values = {"",     "a",    "x,y",    std::string(70, 'v'), std::string(63, 'w'),
                                             "\"\"", "山田", "x\"\"y", "\"\"\"\""};
    std::mt19937 random(65);
    std::string unescaped;
    const auto expectSame = [&](const std::string& line) {
        std::array<std::uint32_t, kAddressFieldCount> lengths;
        if (!PlainValueLengths(line, lengths)) return false;
        RawFieldViews views;
        ParseCsvLineViews(line, views, unescaped);
        for (int i = 0; i < kAddressFieldCount; ++i) EXPECT_EQ(lengths[i], views[i].size()) << i << ": " << line;
        return true;
    };
    for (int round = 0; round < 50000; ++round) {
        std::string line;
        for (size_t n = random() % 60; n > 0; --n) line += pieces[random() % pieces.size()];
        expectSame(line);
    }
    int given = 0;
    for (int round = 0; round < 50000; ++round) {
        given += expectSame(RandomValuesLine(random, values, 22)) ? 1 : 0;
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(given, 5000);
    // Lines of exactly 64 and 128 bytes, whose end is the end of a step.
    for (const std::string& line : {"\"" + std::string(62, 'x') + "\"", std::string(63, 'y') + ",",
                                    "\"a\"," + std::string(60, 'z') + ",\"" + std::string(61, 'q') + "\""})
        EXPECT_TRUE(expectSame(line)) << line;
    std::array<std::uint32_t, kAddressFieldCount> lengths;
    EXPECT_FALSE(PlainValueLengths("\"open", lengths));
    EXPECT_FALSE(PlainValueLengths("a\"b", lengths));
    EXPECT_FALSE(PlainValueLengths("\"a\"b", lengths));
}
