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
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
