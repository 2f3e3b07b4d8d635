// How a relay meets hosts and joiners: it reads each hello, registers hosts, tells a host of each
// joiner and splices the joiner with the connection that takes it (relay_server_state.h).

#include <sodium.h>

#include "lobby/relay_server_state.h"
#include "lobby/report_json.h"
#include "lobby/steady_ms.h"

namespace lobby {

namespace {

using Tcp = asio::ip::tcp;

// A host's connection carries a ping every few seconds; many more is a flood.
constexpr int kMaxPingsPerSecond = 20;
// Notices waiting to be written to a host that does not read them.
constexpr size_t kMaxHostOutbox = 256;

}  // namespace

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

}  // namespace lobby
