#pragma once
// What a relay server keeps (relay_server.h): every connection until it is spliced, the matches
// with their hosts and waiting joiners, the splices and the counts its limits are kept by.
// relay_server.cpp admits and lets go of connections and sweeps the deadlines;
// relay_meeting.cpp reads the hellos and brings hosts and joiners together.

#include <array>
#include <asio.hpp>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lobby/admission.h"
#include "lobby/join_guard.h"
#include "lobby/refusal_digest.h"
#include "lobby/relay_protocol.h"
#include "lobby/relay_server.h"
#include "lobby/relay_splice.h"
#include "lobby/tcp_listeners.h"

namespace lobby {

struct RelayServer::State {
    // One connection at the relay until it is spliced or closed.
    struct Peer {
        enum class Stage { kHello, kHost, kWaiting, kSpliced, kGone };
        explicit Peer(asio::ip::tcp::socket s) : socket(std::move(s)) {}
        asio::ip::tcp::socket socket;
        uint64_t id = 0;
        std::string address;
        std::string group;
        Stage stage = Stage::kHello;
        RelayHello hello;
        std::array<uint8_t, kRelayHelloHeadSize + kMatchIdSize + kRelayTokenSize> bytes{};
        uint64_t deadlineMs = 0;  // kHello: for the hello; kWaiting: for the host to take it
        uint64_t lastHeardMs = 0;
        uint64_t lastPingMs = 0;
        uint64_t pingWindowMs = 0;
        int pingsInWindow = 0;
        std::deque<std::vector<uint8_t>> outbox;
        bool writing = false;
    };

    struct Match {
        std::shared_ptr<Peer> host;
        std::map<RelayToken, std::shared_ptr<Peer>> waiting;
        size_t splices = 0;
    };

    State(asio::io_context& io, const RelayLimits& limits)
        : io(io), limits(limits), sweep(io), unhelloed(limits.maxUnhelloed, limits.maxUnhelloedPerGroup) {}
    asio::io_context& io;
    RelayLimits limits;
    Acceptors acceptors;
    uint16_t port = 0;
    asio::steady_timer sweep;
    uint64_t lastDigestMs = 0;
    std::shared_ptr<SpliceCounters> counters = std::make_shared<SpliceCounters>();
    UnjoinedPool unhelloed;
    JoinGuard unknownMatches;  // groups that keep asking for matches nobody hosts
    RefusalDigest refusals;
    uint64_t refused = 0;
    uint64_t nextId = 1;
    std::map<uint64_t, std::shared_ptr<Peer>> peers;  // not spliced
    std::map<MatchId, Match> matches;
    std::map<std::string, size_t> connectionsPerGroup;
    std::map<std::string, size_t> matchesPerGroup;
    std::map<const RelaySplice*, std::shared_ptr<RelaySplice>> splices;
    std::vector<Line> lines;
    bool stopped = false;

    size_t Connections() const { return peers.size() + 2 * splices.size(); }
    void Log(const std::string& text) { lines.push_back({false, text}); }
    void NoteRefusal(const std::string& address, const std::string& reason);
    void Refuse(asio::ip::tcp::socket& socket, const std::string& address, const std::string& reason);
    // Both take the peer by value: the tables' references to it go while they run.
    void Refuse(std::shared_ptr<Peer> peer, const std::string& reason);
    void Close(std::shared_ptr<Peer> peer);
    void Detach(Peer& peer);
    void Release(const std::string& group);
    void ForgetIfUnused(std::map<MatchId, Match>::iterator match);
    static size_t CountOf(const std::map<std::string, size_t>& counts, const std::string& group) {
        const auto found = counts.find(group);
        return found == counts.end() ? 0 : found->second;
    }
    void OnAccepted(asio::ip::tcp::socket socket);
    void ReadHello(const std::shared_ptr<Peer>& peer);
    void OnHello(const std::shared_ptr<Peer>& peer);
    void RegisterHost(const std::shared_ptr<Peer>& peer);
    void AskForHost(const std::shared_ptr<Peer>& peer);
    void TakeJoiner(const std::shared_ptr<Peer>& peer);
    void Splice(const std::shared_ptr<Peer>& joiner, const std::shared_ptr<Peer>& accepter);
    void ReadPings(const std::shared_ptr<Peer>& host);
    void Send(const std::shared_ptr<Peer>& peer, std::vector<uint8_t> notice);
    void WriteNext(const std::shared_ptr<Peer>& peer);
    void Sweep();
    void StopAll();
};

}  // namespace lobby
