#include "lobby/relay_registration.h"

#include <chrono>

#include "lobby/relay_dial.h"
#include "lobby/report_json.h"
#include "lobby/steady_ms.h"

namespace lobby {

namespace {

constexpr uint64_t kRetryMs = 5000;
constexpr uint64_t kPingMs = 5000;
constexpr uint64_t kRelaySilenceMs = 20000;
constexpr uint64_t kDialTimeoutMs = 10000;
constexpr auto kTickPeriod = std::chrono::milliseconds(250);

}  // namespace

RelayRegistration::RelayRegistration(asio::io_context& io, NetAddress relay, const MatchId& match,
                                     JoinerArrived onJoiner, Report report)
    : io_(io),
      relay_(std::move(relay)),
      match_(match),
      onJoiner_(std::move(onJoiner)),
      report_(std::move(report)),
      socket_(io),
      tick_(io),
      ping_(EncodeRelayNotice(RelayNotice::kPing)) {}

void RelayRegistration::Start() {
    Register();
    Tick();
}

void RelayRegistration::Stop() {
    stopped_ = true;
    registered_ = false;
    asio::error_code ec;
    socket_.close(ec);
    tick_.cancel();
}

void RelayRegistration::Register() {
    connecting_ = true;
    RelayHello hello;
    hello.role = RelayRole::kHost;
    hello.match = match_;
    DialRelay(io_, relay_, hello, kDialTimeoutMs,
              [self = shared_from_this()](asio::ip::tcp::socket socket, const std::string& error) {
                  self->connecting_ = false;
                  if (self->stopped_) {
                      return;
                  }
                  if (!error.empty()) {
                      self->Lost(error);
                      return;
                  }
                  self->OnRegistered(std::move(socket));
              });
}

void RelayRegistration::OnRegistered(asio::ip::tcp::socket socket) {
    socket_ = std::move(socket);
    registered_ = true;
    ++generation_;
    lastHeardMs_ = lastSentMs_ = SteadyMs();
    const std::string text = "the match is registered at the relay " + relay_.Text();
    if (!everTold_ || !lastTold_) {
        report_(true, EventJson("relay", "", text, {{"registered", 1}}, {{"relay", relay_.Text()}}));
        report_(false, text + ": joiners who cannot reach this machine come through it");
    }
    everTold_ = lastTold_ = true;
    ReadNotices();
}

void RelayRegistration::ReadNotices() {
    ReadNotice(socket_, [self = shared_from_this(), generation = generation_](bool failed, RelayNotice kind,
                                                                              const std::string& payload) {
        if (self->stopped_ || !self->registered_ || generation != self->generation_) {
            return;  // an earlier registration's read
        }
        if (failed) {
            self->Lost("the relay closed the connection");
            return;
        }
        self->lastHeardMs_ = SteadyMs();
        if (kind == RelayNotice::kRefused) {
            self->Lost("the relay refused: " + payload);
            return;
        }
        if (kind == RelayNotice::kJoiner) {
            self->TakeJoiner(payload);
        }
        self->ReadNotices();
    });
}

void RelayRegistration::TakeJoiner(const std::string& payload) {
    RelayHello hello;
    std::string address;
    if (!ReadJoinerNotice(payload, hello.token, address)) {
        return;
    }
    hello.role = RelayRole::kAccept;
    hello.match = match_;
    DialRelay(io_, relay_, hello, kDialTimeoutMs,
              [self = shared_from_this(), address](asio::ip::tcp::socket socket, const std::string& error) {
                  if (self->stopped_) {
                      return;
                  }
                  if (!error.empty()) {
                      self->report_(false, "a joiner from " + address +
                                               " could not be taken through the relay: " + error);
                      return;
                  }
                  self->onJoiner_(std::move(socket), address);
              });
}

void RelayRegistration::Lost(const std::string& reason) {
    registered_ = false;
    asio::error_code ec;
    socket_.close(ec);
    retryAtMs_ = SteadyMs() + kRetryMs;
    // Told when the state changes, not on every try of a relay that stays away.
    if (!everTold_ || lastTold_) {
        const std::string text = "the relay " + relay_.Text() + ": " + reason;
        report_(true, EventJson("relay", "", text, {{"registered", 0}}, {{"relay", relay_.Text()}}));
        report_(false, text + " (trying again every " + std::to_string(kRetryMs / 1000) + " s)");
    }
    everTold_ = true;
    lastTold_ = false;
}

void RelayRegistration::Tick() {
    if (stopped_) {
        return;
    }
    const uint64_t now = SteadyMs();
    if (registered_ && now - lastHeardMs_ > kRelaySilenceMs) {
        Lost("silent for " + std::to_string(kRelaySilenceMs / 1000) + " s");
    } else if (registered_ && !pinging_ && now - lastSentMs_ >= kPingMs) {
        lastSentMs_ = now;
        pinging_ = true;
        asio::async_write(
            socket_, asio::buffer(ping_),
            [self = shared_from_this(), generation = generation_](const asio::error_code& ec, size_t) {
                self->pinging_ = false;
                if (ec && self->registered_ && !self->stopped_ && generation == self->generation_) {
                    self->Lost("the connection was lost: " + ec.message());
                }
            });
    } else if (!registered_ && !connecting_ && now >= retryAtMs_) {
        Register();
    }
    tick_.expires_after(kTickPeriod);
    tick_.async_wait([self = shared_from_this()](const asio::error_code& ec) {
        if (!ec) {
            self->Tick();
        }
    });
}

}  // namespace lobby
