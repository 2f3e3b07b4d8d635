#include "lobby/remote_host.h"

#include <asio.hpp>
#include <chrono>
#include <future>

#include "lobby/remote_host_state.h"

namespace lobby {

namespace {

using Tcp = asio::ip::tcp;

constexpr auto kStopWait = std::chrono::milliseconds(500);

}  // namespace

void RemoteHost::State::OnAccepted(Tcp::socket socket, const std::string& address, const std::string& way) {
    std::erase_if(links, [](const std::weak_ptr<FrameLink>& weak) {
        const auto link = weak.lock();
        return link == nullptr || !link->IsOpen();
    });
    asio::error_code ec;
    if (links.size() >= kMaxConnections) {
        Refused(address, "", "too many connections");
        socket.close(ec);
        return;
    }
    const uint64_t id = nextId++;
    const UnjoinedPool::Decision admitted = unjoined.Admit(id, AddressGroup(address));
    if (!admitted.admit) {
        Refused(address, "", "too many connections waiting to join from this network");
        socket.close(ec);
        return;
    }
    if (admitted.evict != 0) {
        for (const auto& [raw, waiting] : pending) {
            if (waiting.id == admitted.evict) {
                if (const auto evicted = waiting.link.lock()) {
                    evicted->Close("too many connections waiting to join: try again");
                }
                break;
            }
        }
    }
    auto link = std::make_shared<FrameLink>(std::move(socket));
    link->LimitRate();
    links.push_back(link);
    if (!guard.MayTry(address, SteadyMs())) {
        unjoined.Remove(id);
        link->Start(nullptr, nullptr);
        link->Close("too many wrong join codes from this address: try again later");
        Refused(address, "", "an address waiting after wrong join codes");
        return;
    }
    pending[link.get()] = {address, way, id, link};
    link->SetDeadline(kHelloDeadlineMs);
    const std::weak_ptr<FrameLink> weak = link;
    link->Start(
        [this, weak](FrameType type, std::vector<uint8_t>& payload) {
            if (const auto self = weak.lock()) {
                OnUnjoinedFrame(self, type, payload);
            }
        },
        [this, raw = link.get(), address](const std::string& reason) {
            const auto found = pending.find(raw);
            if (found == pending.end()) {
                return;  // refused ones were told already
            }
            const bool guessed = found->second.stage == Pending::Stage::kConfirm;
            Unpend(raw);
            if (guessed) {
                // It has the host's proof and left without its own: it may have tried one guess.
                guard.NoteWrongCode(address, SteadyMs());
                Refused(address, "", "a wrong join code (it left after the host's proof)");
            } else {
                EndedUnjoined(address, reason);
            }
        });
}

void RemoteHost::State::OnUnjoinedFrame(const std::shared_ptr<FrameLink>& link, FrameType type,
                                        const std::vector<uint8_t>& payload) {
    const auto found = pending.find(link.get());
    if (found == pending.end()) {
        return;
    }
    Pending& waiting = found->second;
    const std::string address = waiting.address;
    if (waiting.stage == Pending::Stage::kStart) {
        std::vector<uint8_t> reply;
        if (type != FrameType::kPakeStart || !PakeReply(config.code, payload, *waiting.pake, reply)) {
            Unpend(link.get());
            Refused(address, "", "no key exchange");
            link->Close("the first frame must start the key exchange");
            return;
        }
        link->Send(FrameType::kPakeReply, reply.data(), reply.size());
        link->SealSending(waiting.pake->keys.hostToJoiner);
        waiting.stage = Pending::Stage::kConfirm;
    } else if (waiting.stage == Pending::Stage::kConfirm) {
        if (type != FrameType::kPakeConfirm || !PakeConfirmed(*waiting.pake, payload)) {
            guard.NoteWrongCode(address, SteadyMs());
            Unpend(link.get());
            Refused(address, "", "a wrong join code");
            link->Close("wrong join code");
            return;
        }
        guard.NoteRightCode(address);
        link->SealReceiving(waiting.pake->keys.joinerToHost);
        waiting.pake.reset();
        waiting.stage = Pending::Stage::kHello;
    } else {
        OnHello(link, type, payload);
    }
}

void RemoteHost::State::OnHello(const std::shared_ptr<FrameLink>& link, FrameType type,
                                const std::vector<uint8_t>& payload) {
    const auto found = pending.find(link.get());
    const std::string address = found != pending.end() ? found->second.address : link->PeerAddress();
    const std::string way = found != pending.end() ? found->second.way : "direct";
    Unpend(link.get());
    Hello hello;
    if (type != FrameType::kHello || !DecodeHello(payload, hello)) {
        Refused(address, "", "no hello");
        link->Close("the first frame after the key exchange must be a hello");
        return;
    }
    link->SetDeadline(0);
    const std::string refusal =
        hello.observer ? SeatObserver(link, hello.name, way) : SeatPlayer(link, hello.name, way);
    if (!refusal.empty()) {
        Refused(address, hello.name, refusal);
        link->Close(refusal);
        return;
    }
    Event("joined", hello.name,
          std::string(hello.observer ? "observer" : "player") + " from " + address +
              (way == kCameThroughRelay ? " through the relay" : " (direct)"),
          {{"way", way}});
}

RemoteHost::~RemoteHost() {
    Stop();
}

std::unique_ptr<RemoteHost> RemoteHost::Open(const HostConfig& config, std::string& error) {
    if (!LinkCryptoReady()) {
        error = "the cryptography library could not be started";
        return nullptr;
    }
    std::unique_ptr<RemoteHost> host(new RemoteHost());
    State& s = *host->state_;
    s.config = config;
    std::string oneOnly;
    s.acceptors = ListenOnBothProtocols(s.io, config.port, error, oneOnly);
    if (s.acceptors.empty()) {
        return nullptr;
    }
    if (!oneOnly.empty()) {
        s.Log("listening on one protocol only (" + oneOnly + ")");
    }
    asio::error_code ec;
    const uint16_t port = s.acceptors.front()->local_endpoint(ec).port();
    s.port = port;
    for (const auto& acceptor : s.acceptors) {
        AcceptEach(*acceptor, [&s](Tcp::socket socket) {
            asio::error_code failed;
            const std::string address = PlainAddress(socket.remote_endpoint(failed).address().to_string());
            s.OnAccepted(std::move(socket), address, kCameDirect);
        });
    }
    if (config.relay) {
        MatchId match;
        if (!DeriveMatchId(config.code, match)) {
            error = "the match id for the relay could not be computed";
            return nullptr;
        }
        s.registration = std::make_shared<RelayRegistration>(
            s.io, *config.relay, match,
            [&s](Tcp::socket socket, const std::string& address) {
                s.OnAccepted(std::move(socket), address, kCameThroughRelay);
            },
            [&s](bool json, const std::string& text) { s.Report(json, text); });
        s.registration->Start();
    }
    s.UpdateAllSeated();
    s.WatchRefusals();
    host->thread_ = std::thread([&s] { s.io.run(); });
    return host;
}

uint16_t RemoteHost::Port() const {
    return state_->port;
}

bool RemoteHost::AllPlayersSeated() const {
    return state_->allSeated;
}

std::vector<RemoteSeat> RemoteHost::StartMatch(const RemoteMatch& match) {
    std::promise<std::vector<RemoteSeat>> done;
    asio::post(state_->io, [&] { done.set_value(state_->Start(match)); });
    return done.get_future().get();
}

std::vector<RemoteSeat> RemoteHost::TakeObservers() {
    const std::lock_guard lock(state_->mutex);
    return std::exchange(state_->arrivals, {});
}

std::vector<HostMessage> RemoteHost::TakeMessages() {
    const std::lock_guard lock(state_->mutex);
    return std::exchange(state_->messages, {});
}

void RemoteHost::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    State& s = *state_;
    asio::post(s.io, [&s] {
        for (const auto& acceptor : s.acceptors) {
            asio::error_code ec;
            acceptor->close(ec);
        }
        for (const auto& weak : s.bridges) {
            if (const auto bridge = weak.lock()) {
                bridge->Stop("the host has ended");
            }
        }
        for (const auto& weak : s.links) {
            if (const auto link = weak.lock()) {
                link->Close("the host has ended");
            }
        }
        s.digestTimer.cancel();
        if (s.registration != nullptr) {
            s.registration->Stop();
        }
        s.SumUpRefusals(true);
        s.work.reset();
        auto timer = std::make_shared<asio::steady_timer>(s.io, kStopWait);
        timer->async_wait([&s, timer](const asio::error_code&) { s.io.stop(); });
    });
    thread_.join();
}

}  // namespace lobby
