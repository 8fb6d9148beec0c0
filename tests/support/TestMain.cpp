#include "support/ChildProcess.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <csignal>

// Screens are created, shown and driven without a display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The loopback fakes write to peers that may already have hung up.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    // A child started by a test runs its routine instead of the tests.
    if (const auto code = zant::test::runChildMode(argc, argv))
        return *code;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
