#include "lobby/relay_server.h"

#include <sodium.h>

#include <array>
#include <chrono>
#include <deque>
#include <map>

#include "lobby/admission.h"
#include "lobby/join_guard.h"
#include "lobby/refusal_digest.h"
#include "lobby/relay_protocol.h"
#include "lobby/relay_splice.h"
#include "lobby/report_json.h"
#include "lobby/steady_ms.h"
#include "lobby/tcp_listeners.h"

namespace lobby {

namespace {

using Tcp = asio::ip::tcp;

constexpr auto kSweepPeriod = std::chrono::milliseconds(250);
constexpr uint64_t kDigestPeriodMs = 1000;
// A host's connection carries a ping every few seconds; many more is a flood.
constexpr int kMaxPingsPerSecond = 20;
// Notices waiting to be written to a host that does not read them.
constexpr size_t kMaxHostOutbox = 256;

// One connection at the relay until it is spliced or closed.
struct Peer {
    enum class Stage { kHello, kHost, kWaiting, kSpliced, kGone };
    explicit Peer(Tcp::socket s) : socket(std::move(s)) {}
    Tcp::socket socket;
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

}  // namespace

struct RelayServer::State {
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
    void Refuse(Tcp::socket& socket, const std::string& address, const std::string& reason);
    void Refuse(const std::shared_ptr<Peer>& peer, const std::string& reason);
    void Close(const std::shared_ptr<Peer>& peer);
    void Detach(Peer& peer);
    void Release(const std::string& group);
    void ForgetIfUnused(std::map<MatchId, Match>::iterator match);
    static size_t CountOf(const std::map<std::string, size_t>& counts, const std::string& group) {
        const auto found = counts.find(group);
        return found == counts.end() ? 0 : found->second;
    }
    void OnAccepted(Tcp::socket socket);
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

void RelayServer::State::NoteRefusal(const std::string& address, const std::string& reason) {
    ++refused;
    if (refusals.Note(address, SteadyMs())) {
        lines.push_back({true, EventJson("refused", "", reason, {}, {{"address", address}})});
    }
}

// Tells why and closes, without waiting: the notice is small and the connection's send buffer
// empty, and a peer that does not read must not hold the relay's memory.
void RelayServer::State::Refuse(Tcp::socket& socket, const std::string& address, const std::string& reason) {
    NoteRefusal(address, reason);
    asio::error_code ec;
    socket.non_blocking(true, ec);
    socket.write_some(asio::buffer(EncodeRelayNotice(RelayNotice::kRefused, reason)), ec);
    socket.shutdown(Tcp::socket::shutdown_both, ec);
    socket.close(ec);
}

void RelayServer::State::Refuse(const std::shared_ptr<Peer>& peer, const std::string& reason) {
    if (peer->stage == Peer::Stage::kGone) {
        return;
    }
    Detach(*peer);
    Refuse(peer->socket, peer->address, reason);
}

void RelayServer::State::Close(const std::shared_ptr<Peer>& peer) {
    if (peer->stage == Peer::Stage::kGone) {
        return;
    }
    Detach(*peer);
    asio::error_code ec;
    peer->socket.close(ec);
}

void RelayServer::State::Release(const std::string& group) {
    if (const auto found = connectionsPerGroup.find(group);
        found != connectionsPerGroup.end() && --found->second == 0) {
        connectionsPerGroup.erase(found);
    }
}

// Takes the peer out of every table; its socket stays for the caller to close or splice.
void RelayServer::State::Detach(Peer& peer) {
    const Peer::Stage stage = peer.stage;
    peer.stage = Peer::Stage::kGone;
    unhelloed.Remove(peer.id);
    peers.erase(peer.id);
    Release(peer.group);
    const auto match = matches.find(peer.hello.match);
    if (match == matches.end()) {
        return;
    }
    std::map<RelayToken, std::shared_ptr<Peer>> orphans;
    if (stage == Peer::Stage::kWaiting) {
        std::erase_if(match->second.waiting, [&](const auto& entry) { return entry.second.get() == &peer; });
    } else if (stage == Peer::Stage::kHost && match->second.host.get() == &peer) {
        Log("the host from " + peer.address + " has left");
        if (--matchesPerGroup[peer.group] == 0) {
            matchesPerGroup.erase(peer.group);
        }
        match->second.host.reset();
        orphans = std::exchange(match->second.waiting, {});
    }
    ForgetIfUnused(match);
    for (const auto& [token, joiner] : orphans) {
        Refuse(joiner, "the host has left the relay");
    }
}

void RelayServer::State::ForgetIfUnused(std::map<MatchId, Match>::iterator match) {
    if (match->second.host == nullptr && match->second.waiting.empty() && match->second.splices == 0) {
        matches.erase(match);
    }
}

void RelayServer::State::OnAccepted(Tcp::socket socket) {
    asio::error_code ec;
    const std::string address = PlainAddress(socket.remote_endpoint(ec).address().to_string());
    const std::string group = AddressGroup(address);
    if (stopped) {
        socket.close(ec);
        return;
    }
    if (Connections() >= limits.maxConnections) {
        Refuse(socket, address, "the relay is full");
        return;
    }
    if (CountOf(connectionsPerGroup, group) >= limits.maxConnectionsPerGroup) {
        Refuse(socket, address, "too many connections from this network");
        return;
    }
    const uint64_t id = nextId++;
    const UnjoinedPool::Decision admitted = unhelloed.Admit(id, group);
    if (!admitted.admit) {
        Refuse(socket, address, "too many connections from this network have not said hello");
        return;
    }
    if (const auto evicted = peers.find(admitted.evict); admitted.evict != 0 && evicted != peers.end()) {
        Refuse(evicted->second, "too many connections waiting to say hello: try again");
    }
    auto peer = std::make_shared<Peer>(std::move(socket));
    peer->id = id;
    peer->address = address;
    peer->group = group;
    peer->deadlineMs = SteadyMs() + limits.helloDeadlineMs;
    peers[id] = peer;
    ++connectionsPerGroup[group];
    ReadHello(peer);
}

void RelayServer::State::ReadHello(const std::shared_ptr<Peer>& peer) {
    asio::async_read(
        peer->socket, asio::buffer(peer->bytes.data(), kRelayHelloHeadSize),
        [this, peer](const asio::error_code& ec, size_t) {
            if (ec || peer->stage != Peer::Stage::kHello) {
                Close(peer);
                return;
            }
            const RelayHelloFault fault = ReadRelayHelloHead(peer->bytes.data(), peer->hello.role);
            if (fault != RelayHelloFault::kNone) {
                Refuse(peer, RelayHelloFaultText(fault));
                return;
            }
            asio::async_read(
                peer->socket,
                asio::buffer(peer->bytes.data() + kRelayHelloHeadSize, RelayHelloBodySize(peer->hello.role)),
                [this, peer](const asio::error_code& failed, size_t) {
                    if (failed || peer->stage != Peer::Stage::kHello) {
                        Close(peer);
                        return;
                    }
                    ReadRelayHelloBody(peer->bytes.data() + kRelayHelloHeadSize, peer->hello);
                    unhelloed.Remove(peer->id);
                    OnHello(peer);
                });
        });
}

void RelayServer::State::OnHello(const std::shared_ptr<Peer>& peer) {
    switch (peer->hello.role) {
        case RelayRole::kHost:
            RegisterHost(peer);
            break;
        case RelayRole::kJoiner:
            AskForHost(peer);
            break;
        case RelayRole::kAccept:
            TakeJoiner(peer);
            break;
    }
}

void RelayServer::State::RegisterHost(const std::shared_ptr<Peer>& peer) {
    const auto existing = matches.find(peer->hello.match);
    if (existing != matches.end() && existing->second.host != nullptr) {
        Refuse(peer, "a match with this code is hosted on this relay already");
        return;
    }
    if (matches.size() >= limits.maxMatches && existing == matches.end()) {
        Refuse(peer, "the relay holds as many matches as it can");
        return;
    }
    if (CountOf(matchesPerGroup, peer->group) >= limits.maxMatchesPerGroup) {
        Refuse(peer, "too many matches hosted from this network");
        return;
    }
    ++matchesPerGroup[peer->group];
    matches[peer->hello.match].host = peer;
    peer->stage = Peer::Stage::kHost;
    peer->lastHeardMs = peer->lastPingMs = SteadyMs();
    Log("a match is hosted from " + peer->address);
    Send(peer, EncodeRelayNotice(RelayNotice::kReady));
    ReadPings(peer);
}

void RelayServer::State::AskForHost(const std::shared_ptr<Peer>& peer) {
    const uint64_t now = SteadyMs();
    if (!unknownMatches.MayTry(peer->group, now)) {
        Refuse(peer, "too many unknown matches asked for from this network: try again later");
        return;
    }
    const auto match = matches.find(peer->hello.match);
    if (match == matches.end() || match->second.host == nullptr) {
        unknownMatches.NoteWrongCode(peer->group, now);
        Refuse(peer, "no match with this code is hosted on this relay");
        return;
    }
    Match& m = match->second;
    if (m.waiting.size() >= limits.maxWaitingPerMatch) {
        Refuse(peer, "too many joiners are waiting for this match: try again");
        return;
    }
    if (m.waiting.size() + m.splices >= limits.maxLinksPerMatch) {
        Refuse(peer, "this match has as many links as the relay allows");
        return;
    }
    RelayToken token;
    randombytes_buf(token.data(), token.size());
    m.waiting[token] = peer;
    peer->stage = Peer::Stage::kWaiting;
    peer->deadlineMs = now + limits.acceptDeadlineMs;
    Send(m.host, EncodeRelayNotice(RelayNotice::kJoiner, JoinerNoticePayload(token, peer->address)));
}

void RelayServer::State::TakeJoiner(const std::shared_ptr<Peer>& peer) {
    const auto match = matches.find(peer->hello.match);
    if (match == matches.end() || match->second.waiting.count(peer->hello.token) == 0) {
        Refuse(peer, "no joiner waits with this token");
        return;
    }
    const auto joiner = match->second.waiting.find(peer->hello.token);
    const std::shared_ptr<Peer> waiting = joiner->second;
    match->second.waiting.erase(joiner);
    Splice(waiting, peer);
}

void RelayServer::State::Splice(const std::shared_ptr<Peer>& joiner, const std::shared_ptr<Peer>& accepter) {
    const MatchId id = accepter->hello.match;
    for (Peer* side : {joiner.get(), accepter.get()}) {
        unhelloed.Remove(side->id);
        peers.erase(side->id);
        side->stage = Peer::Stage::kSpliced;  // its group keeps counting it until the splice ends
    }
    ++matches[id].splices;
    auto splice = std::make_shared<RelaySplice>(
        std::move(joiner->socket), std::move(accepter->socket), limits.spliceBuffer, counters,
        [this, id, groups = std::pair{joiner->group, accepter->group}](const std::string&) {
            Release(groups.first);
            Release(groups.second);
            if (const auto match = matches.find(id); match != matches.end()) {
                --match->second.splices;
                ForgetIfUnused(match);
            }
        });
    splices[splice.get()] = splice;
    const std::vector<uint8_t> ready = EncodeRelayNotice(RelayNotice::kReady);
    splice->Start(ready, ready);
}

void RelayServer::State::ReadPings(const std::shared_ptr<Peer>& host) {
    asio::async_read(host->socket, asio::buffer(host->bytes.data(), kRelayNoticeHeadSize),
                     [this, host](const asio::error_code& ec, size_t) {
                         if (host->stage != Peer::Stage::kHost) {
                             return;
                         }
                         if (ec) {
                             Close(host);
                             return;
                         }
                         RelayNotice kind;
                         size_t length = 0;
                         if (!ReadRelayNoticeHead(host->bytes.data(), kind, length) ||
                             kind != RelayNotice::kPing || length != 0) {
                             Refuse(host, "a host sends nothing but pings");
                             return;
                         }
                         const uint64_t now = SteadyMs();
                         if (now - host->pingWindowMs >= 1000) {
                             host->pingWindowMs = now;
                             host->pingsInWindow = 0;
                         }
                         if (++host->pingsInWindow > kMaxPingsPerSecond) {
                             Refuse(host, "flooding");
                             return;
                         }
                         host->lastHeardMs = now;
                         ReadPings(host);
                     });
}

void RelayServer::State::Send(const std::shared_ptr<Peer>& peer, std::vector<uint8_t> notice) {
    if (peer->outbox.size() >= kMaxHostOutbox) {
        Close(peer);  // it does not read what it is told
        return;
    }
    peer->outbox.push_back(std::move(notice));
    WriteNext(peer);
}

void RelayServer::State::WriteNext(const std::shared_ptr<Peer>& peer) {
    if (peer->writing || peer->outbox.empty() || peer->stage == Peer::Stage::kGone) {
        return;
    }
    peer->writing = true;
    asio::async_write(peer->socket, asio::buffer(peer->outbox.front()),
                      [this, peer](const asio::error_code& ec, size_t) {
                          peer->writing = false;
                          if (peer->stage == Peer::Stage::kGone) {
                              return;
                          }
                          if (ec) {
                              Close(peer);
                              return;
                          }
                          peer->outbox.pop_front();
                          WriteNext(peer);
                      });
}

void RelayServer::State::Sweep() {
    const uint64_t now = SteadyMs();
    std::vector<std::pair<std::shared_ptr<Peer>, const char*>> ending;
    for (const auto& [id, peer] : peers) {
        if (peer->stage == Peer::Stage::kHello && now > peer->deadlineMs) {
            ending.emplace_back(peer, "no hello in time");
        } else if (peer->stage == Peer::Stage::kWaiting && now > peer->deadlineMs) {
            ending.emplace_back(peer, "the host did not take the joiner in time");
        } else if (peer->stage == Peer::Stage::kHost && now - peer->lastHeardMs > limits.hostSilenceMs) {
            ending.emplace_back(peer, "the host has stopped answering");
        } else if (peer->stage == Peer::Stage::kHost && now - peer->lastPingMs >= limits.pingMs) {
            peer->lastPingMs = now;
            Send(peer, EncodeRelayNotice(RelayNotice::kPing));
        }
    }
    for (const auto& [peer, reason] : ending) {
        Refuse(peer, reason);
    }
    std::vector<std::shared_ptr<RelaySplice>> stale;
    for (const auto& [raw, splice] : splices) {
        if (splice->IdleSince(now, limits.spliceIdleMs) || splice->LingeredPast(now, limits.lingerMs)) {
            stale.push_back(splice);
        }
    }
    for (const auto& splice : stale) {
        splice->Close("idle");
    }
    std::erase_if(splices, [](const auto& entry) { return entry.second->IsClosed(); });
    if (now - lastDigestMs >= kDigestPeriodMs) {
        lastDigestMs = now;
        for (std::string& line : refusals.Summaries(now)) {
            lines.push_back({true, std::move(line)});
        }
    }
    sweep.expires_after(kSweepPeriod);
    sweep.async_wait([this](const asio::error_code& ec) {
        if (!ec && !stopped) {
            Sweep();
        }
    });
}

void RelayServer::State::StopAll() {
    if (stopped) {
        return;
    }
    stopped = true;
    asio::error_code ec;
    for (const auto& acceptor : acceptors) {
        acceptor->close(ec);
    }
    sweep.cancel();
    for (const auto& [id, peer] : std::map(peers)) {
        Close(peer);
    }
    for (const auto& [raw, splice] : std::map(splices)) {
        splice->Close("the relay has stopped");
    }
    splices.clear();
    for (std::string& line : refusals.Summaries(SteadyMs(), true)) {
        lines.push_back({true, std::move(line)});
    }
}

RelayServer::RelayServer() = default;

RelayServer::~RelayServer() {
    Stop();
}

std::unique_ptr<RelayServer> RelayServer::Open(asio::io_context& io, uint16_t port, const RelayLimits& limits,
                                               std::string& error) {
    if (sodium_init() < 0) {
        error = "the cryptography library could not be started";
        return nullptr;
    }
    std::unique_ptr<RelayServer> server(new RelayServer());
    server->state_ = std::make_shared<State>(io, limits);
    State& s = *server->state_;
    std::string oneOnly;
    s.acceptors = ListenOnBothProtocols(io, port, error, oneOnly);
    if (s.acceptors.empty()) {
        return nullptr;
    }
    if (!oneOnly.empty()) {
        s.Log("listening on one protocol only (" + oneOnly + ")");
    }
    asio::error_code ec;
    s.port = s.acceptors.front()->local_endpoint(ec).port();
    for (const auto& acceptor : s.acceptors) {
        AcceptEach(*acceptor, [&s](Tcp::socket socket) { s.OnAccepted(std::move(socket)); });
    }
    s.Sweep();
    return server;
}

uint16_t RelayServer::Port() const {
    return state_->port;
}

RelayLoad RelayServer::Load() const {
    const State& s = *state_;
    RelayLoad load;
    load.connections = s.Connections();
    load.splices = s.splices.size();
    for (const auto& [id, match] : s.matches) {
        load.matches += match.host != nullptr ? 1 : 0;
        load.waiting += match.waiting.size();
    }
    load.bytes = s.counters->bytes;
    load.chunks = s.counters->chunks;
    load.refused = s.refused;
    return load;
}

std::vector<RelayServer::Line> RelayServer::TakeLines() {
    return std::exchange(state_->lines, {});
}

void RelayServer::Stop() {
    if (state_ != nullptr) {
        state_->StopAll();
    }
}

}  // namespace lobby
