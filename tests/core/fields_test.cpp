#include "core/fields.h"

#include <gtest/gtest.h>

TEST(SplitFields, SplitsKeyAndCommaFields)
{
    struct Case {
        const char* line;
        Fields expected;
    };
    const Case cases[] = {
        {"名前　　：A,B", {"名前　　", "A", "B", "", "", ""}},
        {"a,b,c", {"a", "b", "c", "", "", ""}},
        {"k：v：w", {"k", "v：w", "", "", "", ""}},
        {"1,2,3,4,5,6,7,8", {"1", "2", "3", "4", "5", "6"}},
        {"k：1,2,3,4,5,6,7", {"k", "1", "2", "3", "4", "5"}},
        {"", {"", "", "", "", "", ""}},
        {"：x", {"", "x", "", "", "", ""}},
        {" a , b ", {" a ", " b ", "", "", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitFields(c.line), c.expected) << c.line;
}
