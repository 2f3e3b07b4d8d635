#pragma once
// A hosting Ravelin's standing connection to a relay (--host --via): it registers the match under
// its match id, answers the relay's pings and sends its own, and for every joiner the relay
// announces opens a fresh connection that takes that joiner; the spliced connection then goes to
// the host as if it had been accepted on the host's own port. A registration that is refused or
// lost is tried again every few seconds for as long as the host runs.

#include <asio.hpp>
#include <functional>
#include <memory>
#include <string>

#include "lobby/net_routes.h"
#include "lobby/relay_protocol.h"

namespace lobby {

class RelayRegistration : public std::enable_shared_from_this<RelayRegistration> {
  public:
    // A joiner that came through the relay, and its address as the relay saw it.
    using JoinerArrived = std::function<void(asio::ip::tcp::socket socket, const std::string& address)>;
    // A line for the host's report: a JSON line when json, else a line of the log.
    using Report = std::function<void(bool json, const std::string& text)>;

    RelayRegistration(asio::io_context& io, NetAddress relay, const MatchId& match, JoinerArrived onJoiner,
                      Report report);
    void Start();
    // Closes the standing connection; no more joiners come, no more tries are made.
    void Stop();

  private:
    void Register();
    void OnRegistered(asio::ip::tcp::socket socket);
    void ReadNotices();
    void TakeJoiner(const std::string& payload);
    void Lost(const std::string& reason);
    void Tick();

    asio::io_context& io_;
    NetAddress relay_;
    MatchId match_;
    JoinerArrived onJoiner_;
    Report report_;
    asio::ip::tcp::socket socket_;
    asio::steady_timer tick_;
    bool registered_ = false;
    bool connecting_ = false;
    bool pinging_ = false;  // a ping is being written
    bool stopped_ = false;
    bool lastTold_ = false;  // the last outcome reported: registered or not
    bool everTold_ = false;
    uint64_t generation_ = 0;  // counts registrations, so that a lost one's handlers know they are old
    uint64_t retryAtMs_ = 0;   // while not registered: when to try again
    uint64_t lastHeardMs_ = 0;
    uint64_t lastSentMs_ = 0;
    std::vector<uint8_t> ping_;
};

}  // namespace lobby
