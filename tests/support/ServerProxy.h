#pragma once

// A loopback TCP proxy between the code and the private test server (scripts/pg-test-server),
// which faults the links on the test's word: a reset, a link that goes silent without one, new
// links refused for a while (a server restarting, a network gone), or a COMMIT let through with
// its answer dropped. While it lives, connections of the installation open through it, with a
// short answer limit (Server.h) so that a silent link is given up in a few seconds; the named
// connections are opened again through it, and again on the server when it goes.
//
//     ServerProxy proxy;
//     proxy.strike(ServerProxy::Fault::Silence, ServerProxy::When::InsideNextTransaction);
//     ... a save ...
//     EXPECT_EQ(proxy.struck(), 1);
//
// Only in a run on the server (TestEngine.h): on files it does nothing and strikes nothing.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace zant::db {
struct ServerSettings;
}

namespace zant::test {

class ServerProxy
{
public:
    enum class Fault {
        Reset,       // the link is reset: the message that struck never reaches the server
        Silence,     // the link stops carrying anything, both ways, and stays open
        AnswerLost,  // the message reaches the server, whose answer is dropped with the link
    };
    enum class When {
        Now,                   // every open link
        InsideNextTransaction, // the first statement after the next BEGIN
        AtNextCommit,          // the next COMMIT
        AtStatementNaming,     // the first statement whose text names the words of strikeAt()
    };

    // The answer limit of the connections through the proxy.
    static constexpr int AnswerLimitMs = 4000;

    // The named connections to open through it; none named: the main and companion databases',
    // which the shop's documents write.
    explicit ServerProxy(QStringList connections = {});
    ~ServerProxy();
    ServerProxy(const ServerProxy&) = delete;
    ServerProxy& operator=(const ServerProxy&) = delete;

    // Arms one fault (replacing an armed one); `thenRefuseMs`: when it strikes, new links are
    // refused that long too.
    void strike(Fault fault, When when, int thenRefuseMs = 0);
    // Arms one fault for the first statement whose text holds `words` (ASCII, case ignored): a
    // table, or a write's own words, to reach one transaction of several. A statement a
    // connection prepared before carries no text: the connections are opened again first.
    void strikeAt(Fault fault, const QByteArray& words, int thenRefuseMs = 0);
    // Resets every open link and refuses new ones for `ms`.
    void refuseFor(int ms);
    // Whether new links are refused now.
    bool refusing() const;
    // How many faults have struck since the last strike() (a Now fault counts once).
    int struck() const;
    // Whether the proxy stands between the code and the server (a run on the server).
    bool active() const { return relay_ != nullptr; }

private:
    class Relay;

    QStringList connections_;
    std::unique_ptr<Relay> relay_;
    std::unique_ptr<db::ServerSettings> real_;
};

} // namespace zant::test
