#include "platform/ui/Application.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>

// Screens are created, shown and driven without a display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The loopback fakes write to peers that may already have hung up.
    std::signal(SIGPIPE, SIG_IGN);
    // The programs' own application object, so that tests see what escapes a handler as the
    // programs do.
    zant::ui::Application app(argc, argv);
    // A child started by a test runs its routine instead of the tests.
    if (const auto code = zant::test::runChildMode(argc, argv))
        return *code;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
