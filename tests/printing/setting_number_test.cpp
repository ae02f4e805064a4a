/*
 * Runs a table of texts through SettingNumber and compares each result with the expected integer.
 */
#include "printing/setting_number.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingNumberTest, ReadsRoundsAndKeepsWithinSixteenBits)
{
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. A tail that cannot continue the
    // number is dropped, so "5e" gives 5.
    const std::pair<const char*, int> cases[] = {
        {"12", 12},         {"  7abc", 7},      {"2.5", 2},
        {"3.5", 4},         {"-2.5", -2},       {"2.6", 3},
        {"0.51", 1},        {".5", 0},          {"+4", 4},
        {"1e3", 1000},      {"5e", 5},          {"", 0},
        {"abc", 0},         {"-", 0},           {".", 0},
        {"99999", 32767},   {"-99999", -32768}, {"1e999", 32767},
        {"-1e999", -32768}, {"1e-999", 0},      {"123456789012345678901234567890", 32767},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(SettingNumber(text), expected) << '"' << text << '"';
}

}  // namespace
