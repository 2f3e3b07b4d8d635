// Matches through a relay on the loopback interface: a relay (Ravelin --relay), a host registered
// there and joiners that come through it, each Ravelin a program with scripted clients. A proxy in
// front of the relay keeps what the relay is given to forward.

#include <gtest/gtest.h>

#include <asio.hpp>
#include <string>
#include <vector>

#include "tests/lobby/net_helpers.h"
#include "tests/lobby/remote_match_rig.h"
#include "tests/lobby/report_lines.h"

namespace {

using fixtures::Count;
using fixtures::kCode;
using fixtures::Lines;

class RelayMatch : public fixtures::RemoteMatchRig {
  protected:
    // Starts a relay on the port (0: any); its port, or 0. It runs in the shell's place, so that
    // the end of the test ends it.
    uint16_t Relay(uint16_t port = 0) {
        relay_ = std::make_unique<nettest::Background>(
            "exec " + std::string(BRIGHTLEA_BIN_DIR) + "/Ravelin --relay --port " + std::to_string(port) +
            " --max-seconds 90 < /dev/null > " + Out("relay") + " 2> " + Err("relay"));
        return nettest::WaitForEventPort(Out("relay"), "relaying");
    }
    std::unique_ptr<nettest::Background> relay_;
};

TEST_F(RelayMatch, AHostAndTwoJoinersPlayThroughTheRelayInOneOrderAndItReadsNothing) {
    const uint16_t relayPort = Relay();
    ASSERT_NE(relayPort, 0);
    nettest::TcpProxy atRelay(relayPort, 0, 0);  // what the relay is handed, every connection
    const std::string via = " --via 127.0.0.1:" + std::to_string(atRelay.Port());
    // The host's port is not used by anyone: every joiner comes through the relay.
    ASSERT_NE(Host("Annabelle,Bartholomew,Cyprian", "Bartholomew,Cyprian", "", via), 0);
    ASSERT_TRUE(nettest::WaitForLine(Out("host"), R"("registered":1)"));
    // Bartholomew knows only the relay; Cyprian tries a host address that answers nobody first.
    auto bart = Join("Bartholomew", "", via);
    auto cyprian = Join("Cyprian", "127.0.0.1:1", via);

    EXPECT_EQ(host_->Wait(), 0);
    EXPECT_EQ(bart->Wait(), 0);
    EXPECT_EQ(cyprian->Wait(), 0);

    // Everyone received the players' broadcasts in the one order of the host.
    const std::vector<std::string> annabelle = Broadcast(HostClientLog(0));
    for (const char* player : {"Annabelle||94|", "Bartholomew||94|", "Cyprian||94|"}) {
        EXPECT_EQ(Count(annabelle, player), 1u) << player;
    }
    EXPECT_GE(annabelle.size(), 3u * (2 * 20 + 2));
    EXPECT_EQ(Broadcast(JoinerLog("Bartholomew")), annabelle);
    EXPECT_EQ(Broadcast(JoinerLog("Cyprian")), annabelle);
    EXPECT_EQ(Count(Lines(Out("host")), R"({"from":"Cyprian","hole":1,"strokes":5,"type":16})"), 1u);

    // The host says which way each came; Cyprian fell back to the relay by himself.
    EXPECT_EQ(Count(Lines(Out("host")), R"("way":"relay")"), 2u);
    EXPECT_EQ(Count(Lines(Err("host")), "Bartholomew plays from another machine, through the relay"), 1u);
    EXPECT_EQ(Count(Lines(Err("Cyprian")), "trying the relay"), 1u);

    // The relay forwarded the whole match and saw none of its content.
    const std::string transcript = atRelay.Transcript();
    EXPECT_GT(transcript.size(), 4000u);
    for (const char* secret :
         {kCode, "Annabelle", "Bartholomew", "Cyprian", "bye from", "Club_01", "Ravelin match"}) {
        EXPECT_EQ(transcript.find(secret), std::string::npos) << secret;
    }
}

TEST_F(RelayMatch, AJoinerWithAnotherCodeFindsNoMatchAndTheHostLearnsNothing) {
    const uint16_t relayPort = Relay();
    ASSERT_NE(relayPort, 0);
    const std::string via = " --via 127.0.0.1:" + std::to_string(relayPort);
    ASSERT_NE(Host("Annabelle,Bartholomew", "Bartholomew", "", via), 0);
    ASSERT_TRUE(nettest::WaitForLine(Out("host"), R"("registered":1)"));
    auto wrong = std::make_unique<nettest::Background>(
        Common("Mallory") + via + " --name Bartholomew --code WRONGCODE1 < /dev/null > " + Out("Mallory") +
        " 2> " + Err("Mallory"));
    EXPECT_EQ(wrong->Wait(), 5);
    EXPECT_EQ(Count(Lines(Err("Mallory")), "no match with this code is hosted on this relay"), 1u);
    auto bart = Join("Bartholomew", "", via);
    EXPECT_EQ(bart->Wait(), 0);
    EXPECT_EQ(host_->Wait(), 0);
    EXPECT_EQ(Count(Lines(Out("host")), "wrong join code"), 0u);  // the guess never reached the host
}

TEST_F(RelayMatch, AHostRegistersAgainOnceItsRelayIsBack) {
    uint16_t port = 0;
    {
        asio::io_context io;
        asio::ip::tcp::acceptor probe(io, {asio::ip::make_address("127.0.0.1"), 0});
        port = probe.local_endpoint().port();  // free now, and nobody listens there yet
    }
    const std::string via = " --via 127.0.0.1:" + std::to_string(port);
    ASSERT_NE(Host("Annabelle,Bartholomew", "Bartholomew", "", via), 0);
    ASSERT_TRUE(nettest::WaitForLine(Out("host"), R"("registered":0)"));
    ASSERT_EQ(Relay(port), port);
    ASSERT_TRUE(nettest::WaitForLine(Out("host"), R"("registered":1)", 10000));
    auto bart = Join("Bartholomew", "", via);
    EXPECT_EQ(bart->Wait(), 0);
    EXPECT_EQ(host_->Wait(), 0);
    EXPECT_EQ(Count(Lines(Out("host")), R"("registered":0)"), 1u);  // told once, not at every try
}

}  // namespace
