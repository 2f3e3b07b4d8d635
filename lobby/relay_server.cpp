#include "lobby/relay_server.h"

#include <sodium.h>

#include <chrono>

#include "lobby/relay_server_state.h"
#include "lobby/report_json.h"
#include "lobby/steady_ms.h"

namespace lobby {

namespace {

using Tcp = asio::ip::tcp;

constexpr auto kSweepPeriod = std::chrono::milliseconds(250);
constexpr uint64_t kDigestPeriodMs = 1000;

}  // namespace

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

void RelayServer::State::Refuse(std::shared_ptr<Peer> peer, const std::string& reason) {
    if (peer->stage == Peer::Stage::kGone) {
        return;
    }
    Detach(*peer);
    Refuse(peer->socket, peer->address, reason);
}

void RelayServer::State::Close(std::shared_ptr<Peer> peer) {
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
