#include <gtest/gtest.h>

#include "tests/support/test_world.h"

// The test programs of the logic folders: GoogleTest and nothing of Qt.
int main(int argc, char** argv)
{
    SetTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    FailOnUnscriptedDialogs();
    return RUN_ALL_TESTS();
}
