#pragma once
// What the hosting side of a match across machines keeps on its own thread (remote_host.h): the
// connections that have not joined yet and the key exchange with each, the seats taken before the
// start, the bridges to the relay and the lines for the session to print. remote_host.cpp admits
// connections; remote_seats.cpp seats them and starts the match.

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "lobby/admission.h"
#include "lobby/join_guard.h"
#include "lobby/link_crypto.h"
#include "lobby/refusal_digest.h"
#include "lobby/relay_registration.h"
#include "lobby/remote_host.h"
#include "lobby/remote_link.h"
#include "lobby/report_json.h"
#include "lobby/steady_ms.h"
#include "lobby/tcp_listeners.h"
#include "platform/code_page.h"

namespace lobby {

struct RemoteHost::State {
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    Acceptors acceptors;
    HostConfig config;
    uint16_t port = 0;

    // Only on the host's thread:
    JoinGuard guard;
    UnjoinedPool unjoined;
    RefusalDigest refusals;
    asio::steady_timer digestTimer{io};
    uint64_t nextId = 1;
    std::vector<std::weak_ptr<FrameLink>> links;  // every connection, to limit their number
    struct Pending {
        enum class Stage { kStart, kConfirm, kHello };
        std::string address;
        std::string way;
        uint64_t id = 0;
        std::weak_ptr<FrameLink> link;
        Stage stage = Stage::kStart;
        std::shared_ptr<PakeState> pake = std::make_shared<PakeState>();
    };
    std::map<const FrameLink*, Pending> pending;                        // not seated yet
    std::map<std::string, std::shared_ptr<FrameLink>> seatedPlayers;    // before the start
    std::map<std::string, std::shared_ptr<FrameLink>> seatedObservers;  // before the start
    std::set<std::string> observerNames;
    std::map<std::string, std::string> ways;          // how each seated joiner came: "direct" or "relay"
    std::shared_ptr<RelayRegistration> registration;  // --via: the match's place at a relay
    std::vector<std::weak_ptr<PacketBridge>> bridges;
    bool started = false;
    RemoteMatch match;

    // Shared with the session's thread:
    std::mutex mutex;
    std::vector<RemoteSeat> arrivals;
    std::vector<HostMessage> messages;
    std::atomic<bool> allSeated{false};

    void Log(const std::string& text) { Report(false, text); }
    void Event(const std::string& event, const std::string& name, const std::string& reason,
               const std::vector<std::pair<std::string, std::string>>& texts = {}) {
        const std::lock_guard lock(mutex);
        messages.push_back(
            {true, EventJson(event, platform::CodePageToUtf8(name, config.codePage), reason, {}, texts)});
    }
    void Report(bool json, const std::string& text) {
        const std::lock_guard lock(mutex);
        messages.push_back({json, text});
    }
    // A connection from address was refused or ended before joining: told in full, or only
    // counted once the address has been told about often enough in this interval.
    void Refused(const std::string& address, const std::string& name, const std::string& reason) {
        if (refusals.Note(address, SteadyMs())) {
            Event("refused", name, reason + " (" + address + ")");
        }
    }
    void EndedUnjoined(const std::string& address, const std::string& reason) {
        if (refusals.Note(address, SteadyMs())) {
            Log("a connection from " + address + " ended before it joined: " + reason);
        }
    }
    void SumUpRefusals(bool everything) {
        for (std::string& line : refusals.Summaries(SteadyMs(), everything)) {
            const std::lock_guard lock(mutex);
            messages.push_back({true, std::move(line)});
        }
    }
    void WatchRefusals() {
        digestTimer.expires_after(std::chrono::seconds(1));
        digestTimer.async_wait([this](const asio::error_code& ec) {
            if (!ec) {
                SumUpRefusals(false);
                WatchRefusals();
            }
        });
    }
    void Unpend(const FrameLink* link) {
        if (const auto found = pending.find(link); found != pending.end()) {
            unjoined.Remove(found->second.id);
            pending.erase(found);
        }
    }

    // A connection accepted on the host's port (way "direct") or spliced by the relay ("relay"),
    // from address.
    void OnAccepted(asio::ip::tcp::socket socket, const std::string& address, const std::string& way);
    void OnUnjoinedFrame(const std::shared_ptr<FrameLink>& link, FrameType type,
                         const std::vector<uint8_t>& payload);
    void OnHello(const std::shared_ptr<FrameLink>& link, FrameType type, const std::vector<uint8_t>& payload);
    // Seats the joiner that came this way; the reason it is refused, or "".
    std::string SeatPlayer(const std::shared_ptr<FrameLink>& link, const std::string& name,
                           const std::string& way);
    std::string SeatObserver(const std::shared_ptr<FrameLink>& link, const std::string& name,
                             const std::string& way);
    void WaitForStart(const std::shared_ptr<FrameLink>& link, const std::string& name, bool observer);
    platform::LobbySocket Bridge(const std::shared_ptr<FrameLink>& link, const Seat& seat);
    std::vector<RemoteSeat> Start(const RemoteMatch& remote);
    void UpdateAllSeated();
};

}  // namespace lobby
