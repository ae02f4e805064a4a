/*
 * Pins which fields ParseLogLine takes from a line whose values stand behind tags of a dollar sign
 * and one character. The first test compares the complete set of fields, so a value landing in the
 * wrong one shows too; the second expects no result from lines without $N; the last feeds in
 * millions of dollar signs.
 */
#include "address/log_tags.h"

#include <gtest/gtest.h>

#include "tests/address/address_fixture.h"

TEST(ParseLogLine, TagsOfTheExampleLines)
{
    struct Case {
        std::string line;
        std::vector<std::pair<AddressField, std::string>> expected;  // all other fields empty
    };
    // The place of a tag matters: $T ahead of $N is dropped, while $A ahead of $N is kept and a
    // second $A is ignored. An unknown tag such as $C still ends the value before it, and its own
    // text goes nowhere.
    const Case cases[] = {
        {"$N山田太郎", {{AddressField::Name, "山田太郎"}}},
        {"$N山田$T03-1234$Y100",
         {{AddressField::Name, "山田"},
          {AddressField::Phone1, "03-1234"},
          {AddressField::PostalCode, "100"}}},
        {"$T03-1234 $N山田 to the end", {{AddressField::Name, "山田 to the end"}}},
        {"$N$IS", {{AddressField::Name, ""}, {AddressField::Id, "S"}}},
        {"$Aaddr$N名$Ttel$Aignored",
         {{AddressField::Name, "名"}, {AddressField::Address, "addr"}, {AddressField::Phone1, "tel"}}},
        {"x $Nn$Bb$11$22$33$44$Ff$Kk$Ii$Yy$Aa",
         {{AddressField::Name, "n"},
          {AddressField::Birthday, "b"},
          {AddressField::Notes1, "1"},
          {AddressField::Notes2, "2"},
          {AddressField::Notes3, "3"},
          {AddressField::Notes4, "4"},
          {AddressField::Phone2, "f"},
          {AddressField::Furigana, "k"},
          {AddressField::Id, "i"},
          {AddressField::PostalCode, "y"},
          {AddressField::Address, "a"}}},
        {"$$N名$", {{AddressField::Name, "名"}}},
        {"$Nname$", {{AddressField::Name, "name"}}},
        {"$Nn$C1$2two", {{AddressField::Name, "n"}, {AddressField::Notes2, "two"}}},
    };
    for (const Case& c : cases) {
        const std::optional<AddressFields> fields = ParseLogLine(c.line);
        ASSERT_TRUE(fields) << c.line;
        AddressFields expected;
        for (const auto& [field, value] : c.expected) expected[field] = value;
        EXPECT_EQ(*fields, expected) << c.line;
    }
}

TEST(ParseLogLine, LinesWithoutAName)
{
    for (const std::string line : {"", "$", "$T03$Y100$Aaddr", "plain text", "$n lower case", "N$"})
        EXPECT_FALSE(ParseLogLine(line)) << line;
}

TEST(ParseLogLine, DollarsEverywhere)
{
    // At ten million signs, a reader that searched the rest of the line again at each dollar would
    // take far too long.
    const std::string dollars(10'000'000, '$');
    EXPECT_FALSE(ParseLogLine(dollars));
    const std::optional<AddressFields> fields = ParseLogLine(dollars + "$Nname" + dollars + "$Tx");
    ASSERT_TRUE(fields);
    EXPECT_EQ((*fields)[AddressField::Name], "name");
    EXPECT_EQ((*fields)[AddressField::Phone1], "x");
}
