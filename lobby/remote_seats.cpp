// What remote_host.cpp admits is seated here: players in the seats kept for them, observers by
// any free name, and at the start every seat gets a local lobby socket bridged to its link.

#include <sys/socket.h>

#include <algorithm>

#include "lobby/remote_host_state.h"

namespace lobby {

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

}  // namespace

std::string RemoteHost::State::SeatPlayer(const std::shared_ptr<FrameLink>& link, const std::string& name,
                                          const std::string& way) {
    if (started) {
        return "the match has started";
    }
    if (!Contains(config.remotePlayers, name)) {
        return "no seat kept for that name (the host keeps seats for " + JoinNames(config.remotePlayers) +
               ")";
    }
    if (const auto seated = seatedPlayers.find(name);
        seated != seatedPlayers.end() && seated->second->IsOpen()) {
        return "that seat is taken";
    }
    seatedPlayers[name] = link;
    ways[name] = way;
    WaitForStart(link, name, false);
    UpdateAllSeated();
    return "";
}

std::string RemoteHost::State::SeatObserver(const std::shared_ptr<FrameLink>& link, const std::string& name,
                                            const std::string& way) {
    if (!config.observersAllowed) {
        return "this match takes no watchers";
    }
    if (std::string error; !CheckSeatName(name, kMaxObserverName, "observer", error)) {
        return error;
    }
    if (Contains(config.players, name) || observerNames.count(name) != 0) {
        return "that name is taken";
    }
    if (observerNames.size() >= kMaxRemoteObservers) {
        return "no room for more observers";
    }
    observerNames.insert(name);
    ways[name] = way;
    if (!started) {
        seatedObservers[name] = link;
        WaitForStart(link, name, true);
        return "";
    }
    Seat seat;
    seat.name = name;
    seat.observer = true;
    seat.joinsRunning = true;
    platform::LobbySocket socket = Bridge(link, seat);
    const std::lock_guard lock(mutex);
    arrivals.push_back({seat, std::move(socket), way});
    return "";
}

void RemoteHost::State::WaitForStart(const std::shared_ptr<FrameLink>& link, const std::string& name,
                                     bool observer) {
    const std::weak_ptr<FrameLink> weak = link;
    link->SetHandlers(
        [weak](FrameType, std::vector<uint8_t>&) {
            if (const auto self = weak.lock()) {
                self->Close("nothing but keep-alives before the match starts");
            }
        },
        [this, name, observer, raw = link.get()](const std::string& reason) {
            auto& seats = observer ? seatedObservers : seatedPlayers;
            if (const auto seated = seats.find(name); seated != seats.end() && seated->second.get() == raw) {
                seats.erase(seated);
                if (observer) {
                    observerNames.erase(name);
                }
                UpdateAllSeated();
                Log(name + " left before the start: " + reason);
            }
        });
    std::vector<std::string> waiting;
    for (const std::string& player : config.remotePlayers) {
        if (seatedPlayers.count(player) == 0) {
            waiting.push_back(player);
        }
    }
    link->Send(FrameType::kSeated,
               "seated as " + name +
                   (waiting.empty() ? "; the match starts" : "; waiting for " + JoinNames(waiting)));
}

platform::LobbySocket RemoteHost::State::Bridge(const std::shared_ptr<FrameLink>& link, const Seat& seat) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) {
        link->Close("the host could not make a socket");
        return platform::LobbySocket();
    }
    RemoteMatch remote = match;
    remote.seat = seat;
    link->Send(FrameType::kSettings, EncodeRemoteMatch(remote));
    auto bridge = std::make_shared<PacketBridge>(link, fds[0]);
    bridges.push_back(bridge);
    const std::weak_ptr<FrameLink> weak = link;
    bridge->Start([this, seat, weak](const std::string& reason) {
        Log(seat.name + "'s link ended: " + reason);
        if (const auto ended = weak.lock(); ended != nullptr && ended->EndedByPeerFault()) {
            Event("removed", seat.name, reason);  // cut by its link: the match is told like any removal
        }
        if (seat.observer) {
            observerNames.erase(seat.name);  // the name and the place are free again
        }
    });
    return platform::LobbySocket(fds[1]);
}

std::vector<RemoteSeat> RemoteHost::State::Start(const RemoteMatch& remote) {
    started = true;
    match = remote;
    std::vector<RemoteSeat> seats;
    for (size_t slot = 0; slot < config.players.size(); ++slot) {
        const std::string& name = config.players[slot];
        if (!Contains(config.remotePlayers, name)) {
            continue;
        }
        Seat seat;
        seat.name = name;
        seat.slot = static_cast<int>(slot);
        const auto seated = seatedPlayers.find(name);
        if (seated != seatedPlayers.end() && seated->second->IsOpen()) {
            seats.push_back({seat, Bridge(seated->second, seat), ways[name]});
        } else {
            auto [ours, theirs] = platform::LobbySocket::Pair();  // ours closes: the relay sees him leave
            seats.push_back({seat, std::move(theirs)});
        }
    }
    for (auto& [name, link] : seatedObservers) {
        Seat seat;
        seat.name = name;
        seat.observer = true;
        if (link->IsOpen()) {
            seats.push_back({seat, Bridge(link, seat), ways[name]});
        }
    }
    seatedPlayers.clear();
    seatedObservers.clear();
    return seats;
}

void RemoteHost::State::UpdateAllSeated() {
    for (const std::string& name : config.remotePlayers) {
        const auto seated = seatedPlayers.find(name);
        if (seated == seatedPlayers.end() || !seated->second->IsOpen()) {
            allSeated = false;
            return;
        }
    }
    allSeated = true;
}

RemoteHost::RemoteHost() : state_(std::make_unique<State>()) {}

}  // namespace lobby
