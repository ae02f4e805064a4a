// SIGTERM, SIGHUP and SIGINT become a call from the event loop.
#include "app/quit_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QTest>
#include <cstring>

namespace {

bool IsDefaultAction(int number)
{
    struct sigaction action {};
    ::sigaction(number, nullptr, &action);
    return action.sa_handler == SIG_DFL;
}

}  // namespace

TEST(QuitSignalsTest, EachSignalCallsTheHandlerFromTheEventLoop)
{
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(number));
        int calls = 0;
        {
            QuitSignals quitSignals([&calls] { ++calls; });
            ::raise(number);
            // Not from inside the signal handler: the event loop makes the call.
            EXPECT_EQ(calls, 0);
            EXPECT_TRUE(QTest::qWaitFor([&calls] { return calls == 1; }));
        }
        EXPECT_TRUE(IsDefaultAction(number));
    }
}

TEST(QuitSignalsTest, SignalsCaughtTogetherMakeOneCallToTheHandlerOfTheMoment)
{
    int early = 0;
    int late = 0;
    QuitSignals quitSignals([&early] { ++early; });
    quitSignals.SetHandler([&late] { ++late; });
    ::raise(SIGTERM);
    ::raise(SIGINT);
    ASSERT_TRUE(QTest::qWaitFor([&late] { return late == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(early, 0);
    // A later signal calls again.
    ::raise(SIGHUP);
    EXPECT_TRUE(QTest::qWaitFor([&late] { return late == 2; }));
}
