#include <gtest/gtest.h>

#include <QApplication>

#include "tests/support/test_world.h"

// The test programs of windows and Qt services run with a QApplication, so their tests can
// create real windows (offscreen).
int main(int argc, char** argv)
{
    SetTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (for CTest) needs no display.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    FailOnUnscriptedDialogs();
    return RUN_ALL_TESTS();
}
