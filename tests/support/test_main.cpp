#include <gtest/gtest.h>

#include <QApplication>

// Every test program runs with a QApplication, so window tests can create real windows
// (offscreen) and logic tests need nothing else.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
