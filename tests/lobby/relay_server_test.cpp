// The relay server in this process on loopback, with raw connections for hosts and joiners: it
// pairs a joiner with its host and splices them both ways, refuses malformed hellos and wrong
// turns without harm to the matches it holds, keeps its limits per network, per match and in all,
// and lets go of quiet hosts and idle splices.

#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lobby/relay_protocol.h"
#include "lobby/relay_server.h"
#include "tests/lobby/net_helpers.h"

namespace {

using lobby::MatchId;
using lobby::RelayNotice;
using lobby::RelayRole;
using lobby::RelayToken;
using nettest::RawPeer;

MatchId Id(uint8_t fill) {
    MatchId id;
    id.fill(fill);
    return id;
}

std::vector<uint8_t> Hello(RelayRole role, const MatchId& match, const RelayToken& token = {}) {
    return lobby::EncodeRelayHello({role, match, token});
}

struct Notice {
    RelayNotice kind = RelayNotice::kPing;
    std::string payload;
};

bool ReadNotice(RawPeer& peer, Notice& out, int timeoutMs = 3000) {
    uint8_t head[lobby::kRelayNoticeHeadSize];
    size_t length = 0;
    if (!peer.ReadExactly(head, sizeof head, timeoutMs) ||
        !lobby::ReadRelayNoticeHead(head, out.kind, length)) {
        return false;
    }
    out.payload.resize(length);
    return length == 0 || peer.ReadExactly(reinterpret_cast<uint8_t*>(out.payload.data()), length, timeoutMs);
}

// The text of the refusal the relay sends, skipping pings; "" when none came.
std::string RefusalOf(RawPeer& peer, int timeoutMs = 3000) {
    Notice notice;
    while (ReadNotice(peer, notice, timeoutMs)) {
        if (notice.kind == RelayNotice::kRefused) {
            return notice.payload;
        }
    }
    return "";
}

bool IsReady(RawPeer& peer) {
    Notice notice;
    return ReadNotice(peer, notice) && notice.kind == RelayNotice::kReady;
}

class RelayAt : public ::testing::Test {
  protected:
    void Open(const lobby::RelayLimits& limits) {
        std::string error;
        server_ = lobby::RelayServer::Open(io_, 0, limits, error);
        ASSERT_NE(server_, nullptr) << error;
        port_ = server_->Port();
        thread_ = std::thread([this] { io_.run(); });
    }
    template <typename F>
    auto OnRelay(F f) {
        std::promise<decltype(f())> done;
        asio::post(io_, [&] { done.set_value(f()); });
        return done.get_future().get();
    }
    void TearDown() override {
        if (server_ != nullptr) {
            OnRelay([this] { return (server_->Stop(), 0); });
            thread_.join();
        }
    }
    lobby::RelayLoad Load() {
        return OnRelay([this] { return server_->Load(); });
    }
    // Waits until the relay holds this many splices.
    bool SplicesBecome(size_t count) {
        for (int i = 0; i < 100 && Load().splices != count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return Load().splices == count;
    }
    std::unique_ptr<RawPeer> Host(const MatchId& match, const std::string& from = "127.0.0.2") {
        auto host = std::make_unique<RawPeer>("127.0.0.1", port_, from);
        host->Send(Hello(RelayRole::kHost, match));
        EXPECT_TRUE(IsReady(*host));
        return host;
    }
    // A joiner from its address asks for the match; the host takes it on a fresh connection.
    std::unique_ptr<RawPeer> Pair(RawPeer& host, RawPeer& joiner, const MatchId& match,
                                  std::string* joinerAddress = nullptr) {
        joiner.Send(Hello(RelayRole::kJoiner, match));
        Notice notice;
        while (ReadNotice(host, notice) && notice.kind == RelayNotice::kPing) {
        }
        RelayToken token{};
        std::string address;
        if (notice.kind != RelayNotice::kJoiner || !lobby::ReadJoinerNotice(notice.payload, token, address)) {
            ADD_FAILURE() << "no joiner notice";
            return nullptr;
        }
        if (joinerAddress != nullptr) {
            *joinerAddress = address;
        }
        auto accepter = std::make_unique<RawPeer>("127.0.0.1", port_, "127.0.0.2");
        accepter->Send(Hello(RelayRole::kAccept, match, token));
        EXPECT_TRUE(IsReady(*accepter));
        EXPECT_TRUE(IsReady(joiner));
        return accepter;
    }
    // Bytes sent on one side arrive unchanged on the other.
    static bool Carries(RawPeer& from, RawPeer& to, const std::string& text) {
        std::vector<uint8_t> got(text.size());
        return from.Send(std::vector<uint8_t>(text.begin(), text.end())) &&
               to.ReadExactly(got.data(), got.size(), 3000) && std::string(got.begin(), got.end()) == text;
    }

    asio::io_context io_;
    std::unique_ptr<lobby::RelayServer> server_;
    uint16_t port_ = 0;
    std::thread thread_;
};

TEST(RelayProtocol, MatchIdsComeOnlyFromTheSameCodeAndHellosReadBack) {
    MatchId first;
    MatchId again;
    MatchId other;
    ASSERT_TRUE(lobby::DeriveMatchId("K7QXM2PDAB", first));
    ASSERT_TRUE(lobby::DeriveMatchId("K7QXM2PDAB", again));
    ASSERT_TRUE(lobby::DeriveMatchId("K7QXM2PDAC", other));
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);

    const RelayToken token = {1, 2, 3};
    const std::vector<uint8_t> accept = Hello(RelayRole::kAccept, first, token);
    ASSERT_EQ(accept.size(), lobby::kRelayHelloHeadSize + lobby::RelayHelloBodySize(RelayRole::kAccept));
    lobby::RelayHello read;
    ASSERT_EQ(lobby::ReadRelayHelloHead(accept.data(), read.role), lobby::RelayHelloFault::kNone);
    lobby::ReadRelayHelloBody(accept.data() + lobby::kRelayHelloHeadSize, read);
    EXPECT_EQ(read.role, RelayRole::kAccept);
    EXPECT_EQ(read.match, first);
    EXPECT_EQ(read.token, token);
    EXPECT_EQ(Hello(RelayRole::kJoiner, first).size(), lobby::kRelayHelloHeadSize + lobby::kMatchIdSize);

    const auto fault = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = accept;
        bytes[at] = value;
        RelayRole role;
        return lobby::ReadRelayHelloHead(bytes.data(), role);
    };
    EXPECT_EQ(fault(0, 'X'), lobby::RelayHelloFault::kMagic);
    EXPECT_EQ(fault(4, 9), lobby::RelayHelloFault::kVersion);
    EXPECT_EQ(fault(5, 0), lobby::RelayHelloFault::kRole);
    EXPECT_EQ(fault(5, 4), lobby::RelayHelloFault::kRole);

    RelayNotice kind;
    size_t length = 0;
    const std::vector<uint8_t> refused =
        lobby::EncodeRelayNotice(RelayNotice::kRefused, std::string(300, 'x'));
    ASSERT_TRUE(lobby::ReadRelayNoticeHead(refused.data(), kind, length));
    EXPECT_EQ(length, lobby::kMaxRelayNoticePayload);  // cut to what the length byte holds
    EXPECT_EQ(refused.size(), lobby::kRelayNoticeHeadSize + length);
    const uint8_t unknown[2] = {9, 0};
    EXPECT_FALSE(lobby::ReadRelayNoticeHead(unknown, kind, length));
    RelayToken readToken;
    std::string address;
    ASSERT_TRUE(lobby::ReadJoinerNotice(lobby::JoinerNoticePayload(token, "192.0.2.7"), readToken, address));
    EXPECT_EQ(readToken, token);
    EXPECT_EQ(address, "192.0.2.7");
    EXPECT_FALSE(lobby::ReadJoinerNotice("short", readToken, address));
}

TEST_F(RelayAt, SplicesJoinersWithTheirHostBothWaysAndClosesCleanly) {
    Open({});
    const MatchId match = Id(7);
    auto host = Host(match);
    auto bob = std::make_unique<RawPeer>("127.0.0.1", port_, "127.0.0.3");
    std::string address;
    auto forBob = Pair(*host, *bob, match, &address);
    ASSERT_NE(forBob, nullptr);
    EXPECT_EQ(address, "127.0.0.3");  // the host learns where its joiner is
    EXPECT_TRUE(Carries(*bob, *forBob, "key exchange from Bob"));
    EXPECT_TRUE(Carries(*forBob, *bob, "reply to Bob"));
    // The host holds a second joiner on the same relay.
    RawPeer cy("127.0.0.1", port_, "127.0.0.4");
    auto forCy = Pair(*host, cy, match);
    ASSERT_NE(forCy, nullptr);
    EXPECT_TRUE(Carries(cy, *forCy, "from Cy"));
    EXPECT_EQ(Load().matches, 1u);
    EXPECT_TRUE(SplicesBecome(2));

    // Bob goes: his host side sees the end, and Cy's splice goes on.
    bob.reset();
    EXPECT_TRUE(forBob->SeesEnd(3000));
    forBob.reset();
    EXPECT_TRUE(SplicesBecome(1));
    // The host's standing connection goes: no one new can join, the running link lives on.
    host.reset();
    RawPeer late("127.0.0.1", port_, "127.0.0.5");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    late.Send(Hello(RelayRole::kJoiner, match));
    EXPECT_EQ(RefusalOf(late), "no match with this code is hosted on this relay");
    EXPECT_TRUE(Carries(*forCy, cy, "still here"));
    EXPECT_EQ(Load().matches, 0u);
    EXPECT_GT(Load().bytes, 40u);
}

TEST_F(RelayAt, MalformedHellosAndWrongTurnsAreRefusedWithoutHarm) {
    lobby::RelayLimits limits;
    limits.helloDeadlineMs = 300;
    Open(limits);
    const MatchId match = Id(1);
    auto host = Host(match);
    const auto refusal = [&](const std::vector<uint8_t>& bytes, const std::string& from) {
        RawPeer peer("127.0.0.1", port_, from);
        peer.Send(bytes);
        return RefusalOf(peer);
    };
    const std::string http = "GET / HTTP/1.1\r\n\r\n";
    EXPECT_EQ(refusal({http.begin(), http.end()}, "127.0.0.4"), "not a relay hello");
    std::vector<uint8_t> bad = Hello(RelayRole::kJoiner, match);
    bad[4] = 9;
    EXPECT_EQ(refusal(bad, "127.0.0.4"), "another relay protocol version");
    bad[4] = 1;
    bad[5] = 7;
    EXPECT_EQ(refusal(bad, "127.0.0.4"), "an unknown role");
    EXPECT_EQ(refusal({'B', 'R', 'R'}, "127.0.0.6"), "no hello in time");  // and then nothing
    EXPECT_EQ(refusal(Hello(RelayRole::kAccept, match, RelayToken{9}), "127.0.0.4"),
              "no joiner waits with this token");
    EXPECT_EQ(refusal(Hello(RelayRole::kHost, match), "127.0.0.7"),
              "a match with this code is hosted on this relay already");
    {
        auto chatty = Host(Id(2), "127.0.0.8");
        chatty->Send({0xDE, 0xAD});
        EXPECT_EQ(RefusalOf(*chatty), "a host sends nothing but pings");
    }
    // Asking for matches nobody hosts: a few times, then that network waits.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(refusal(Hello(RelayRole::kJoiner, Id(static_cast<uint8_t>(100 + i))), "127.0.0.5"),
                  "no match with this code is hosted on this relay");
    }
    EXPECT_EQ(refusal(Hello(RelayRole::kJoiner, match), "127.0.0.5"),
              "too many unknown matches asked for from this network: try again later");

    // The match registered first is unharmed: a joiner still meets its host.
    RawPeer bob("127.0.0.1", port_, "127.0.0.3");
    auto forBob = Pair(*host, bob, match);
    ASSERT_NE(forBob, nullptr);
    EXPECT_TRUE(Carries(bob, *forBob, "still works"));
    EXPECT_GE(Load().refused, 9u);
}

TEST_F(RelayAt, LimitsHoldPerNetworkAndPerMatch) {
    lobby::RelayLimits limits;
    limits.maxConnectionsPerGroup = 3;
    limits.maxMatchesPerGroup = 1;
    limits.maxWaitingPerMatch = 1;
    limits.maxLinksPerMatch = 2;
    limits.acceptDeadlineMs = 400;
    Open(limits);
    {
        std::vector<std::unique_ptr<RawPeer>> three;
        for (int i = 0; i < 3; ++i) {
            three.push_back(std::make_unique<RawPeer>("127.0.0.1", port_, "127.0.0.9"));
        }
        RawPeer fourth("127.0.0.1", port_, "127.0.0.9");
        EXPECT_EQ(RefusalOf(fourth), "too many connections from this network");
    }
    const MatchId match = Id(3);
    auto host = Host(match);
    RawPeer second("127.0.0.1", port_, "127.0.0.2");
    second.Send(Hello(RelayRole::kHost, Id(4)));
    EXPECT_EQ(RefusalOf(second), "too many matches hosted from this network");

    // One joiner may wait for the host at a time, and not for ever.
    RawPeer waiting("127.0.0.1", port_, "127.0.0.3");
    waiting.Send(Hello(RelayRole::kJoiner, match));
    Notice notice;
    ASSERT_TRUE(ReadNotice(*host, notice));
    EXPECT_EQ(notice.kind, RelayNotice::kJoiner);
    RawPeer crowding("127.0.0.1", port_, "127.0.0.4");
    crowding.Send(Hello(RelayRole::kJoiner, match));
    EXPECT_EQ(RefusalOf(crowding), "too many joiners are waiting for this match: try again");
    EXPECT_EQ(RefusalOf(waiting), "the host did not take the joiner in time");

    // Two links for this match, then no more.
    RawPeer bob("127.0.0.1", port_, "127.0.0.3");
    RawPeer cy("127.0.0.1", port_, "127.0.0.4");
    auto forBob = Pair(*host, bob, match);
    auto forCy = Pair(*host, cy, match);
    ASSERT_NE(forCy, nullptr);
    RawPeer third("127.0.0.1", port_, "127.0.0.5");
    third.Send(Hello(RelayRole::kJoiner, match));
    EXPECT_EQ(RefusalOf(third), "this match has as many links as the relay allows");
    EXPECT_TRUE(Carries(cy, *forCy, "unharmed"));
}

TEST_F(RelayAt, LimitsHoldInAllAndNewcomersPushOutTheBusiestNetwork) {
    lobby::RelayLimits limits;
    limits.maxConnections = 4;
    limits.maxUnhelloed = 2;
    Open(limits);
    auto host = Host(Id(5), "127.0.0.2");
    RawPeer first("127.0.0.1", port_, "127.0.0.8");
    RawPeer second("127.0.0.1", port_, "127.0.0.8");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RawPeer newcomer("127.0.0.1", port_, "127.0.0.9");  // the oldest of the busiest network makes room
    EXPECT_EQ(RefusalOf(first), "too many connections waiting to say hello: try again");
    // Those who said hello leave the room to newcomers; in all, the relay holds its limit.
    second.Send(Hello(RelayRole::kJoiner, Id(5)));
    newcomer.Send(Hello(RelayRole::kJoiner, Id(5)));
    for (int i = 0; i < 100 && Load().waiting < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    auto other = Host(Id(6), "127.0.0.4");
    RawPeer full("127.0.0.1", port_, "127.0.0.3");
    EXPECT_EQ(RefusalOf(full), "the relay is full");
    EXPECT_EQ(Load().connections, 4u);
}

TEST_F(RelayAt, QuietHostsAndIdleSplicesAreLetGo) {
    lobby::RelayLimits limits;
    limits.pingMs = 100;
    limits.hostSilenceMs = 600;
    limits.spliceIdleMs = 400;
    Open(limits);
    const MatchId match = Id(6);
    auto host = Host(match);
    RawPeer bob("127.0.0.1", port_, "127.0.0.3");
    auto forBob = Pair(*host, bob, match);
    ASSERT_NE(forBob, nullptr);
    // Nothing moves over the splice: both sides are closed. The host is pinged but never answers.
    EXPECT_TRUE(bob.SeesEnd(3000));
    EXPECT_TRUE(forBob->SeesEnd(3000));
    Notice notice;
    ASSERT_TRUE(ReadNotice(*host, notice));
    EXPECT_EQ(notice.kind, RelayNotice::kPing);
    EXPECT_EQ(RefusalOf(*host), "the host has stopped answering");
    EXPECT_EQ(Load().matches, 0u);
    EXPECT_EQ(Load().connections, 0u);
}

}  // namespace
