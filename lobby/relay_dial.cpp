#include "lobby/relay_dial.h"

#include <chrono>
#include <memory>

#include "lobby/log_text.h"
#include "lobby/remote_link.h"

namespace lobby {

namespace {

using Tcp = asio::ip::tcp;

// One call in progress: what its handlers share until done is called.
struct Attempt {
    explicit Attempt(asio::io_context& io, Connected done)
        : resolver(io), socket(io), timer(io), done(std::move(done)) {}
    Tcp::resolver resolver;
    Tcp::socket socket;
    asio::steady_timer timer;
    Connected done;
    bool timedOut = false;
    std::vector<uint8_t> hello;

    void Finish(const std::string& error) {
        timer.cancel();
        asio::error_code ec;
        if (!error.empty()) {
            socket.close(ec);
        }
        if (const Connected call = std::move(done)) {
            call(std::move(socket), error);
        }
    }
    // The time limit closes whatever is in progress; its handler then ends the attempt.
    void Limit(uint64_t timeoutMs) {
        timer.expires_after(std::chrono::milliseconds(timeoutMs));
        timer.async_wait([this](const asio::error_code& ec) {
            if (!ec) {
                timedOut = true;
                resolver.cancel();
                asio::error_code ignored;
                socket.close(ignored);
            }
        });
    }
};

struct NoticeBuffer {
    uint8_t head[kRelayNoticeHeadSize] = {};
    std::string payload;
};

}  // namespace

void ConnectTo(asio::io_context& io, const NetAddress& to, uint64_t timeoutMs, Connected done) {
    auto attempt = std::make_shared<Attempt>(io, std::move(done));
    attempt->Limit(timeoutMs);
    attempt->resolver.async_resolve(
        to.host, std::to_string(to.port),
        [attempt, to](const asio::error_code& ec, const Tcp::resolver::results_type& endpoints) {
            if (ec) {
                attempt->Finish(attempt->timedOut ? "no answer in time"
                                                  : "cannot find " + to.host + ": " + ec.message());
                return;
            }
            asio::async_connect(attempt->socket, endpoints,
                                [attempt](const asio::error_code& failed, const Tcp::endpoint&) {
                                    if (!failed) {
                                        KeepFromChildren(attempt->socket.native_handle());
                                    }
                                    attempt->Finish(!failed             ? ""
                                                    : attempt->timedOut ? "no answer in time"
                                                                        : failed.message());
                                });
        });
}

void DialRelay(asio::io_context& io, const NetAddress& relay, const RelayHello& hello, uint64_t timeoutMs,
               Connected done) {
    const auto started = std::chrono::steady_clock::now();
    ConnectTo(io, relay, timeoutMs,
              [&io, hello, timeoutMs, started, done = std::move(done)](Tcp::socket socket,
                                                                       const std::string& error) mutable {
                  if (!error.empty()) {
                      done(std::move(socket), error);
                      return;
                  }
                  auto attempt = std::make_shared<Attempt>(io, std::move(done));
                  attempt->socket = std::move(socket);
                  const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - started)
                                         .count();
                  attempt->Limit(timeoutMs > static_cast<uint64_t>(spent) ? timeoutMs - spent : 1);
                  attempt->hello = EncodeRelayHello(hello);
                  asio::async_write(
                      attempt->socket, asio::buffer(attempt->hello),
                      [attempt](const asio::error_code& failed, size_t) {
                          if (failed) {
                              attempt->Finish("the relay was lost: " + failed.message());
                              return;
                          }
                          ReadNotice(attempt->socket,
                                     [attempt](bool lost, RelayNotice kind, const std::string& payload) {
                                         if (lost) {
                                             attempt->Finish(attempt->timedOut ? "no answer in time"
                                                                               : "the relay did not answer");
                                         } else if (kind == RelayNotice::kReady) {
                                             attempt->Finish("");
                                         } else if (kind == RelayNotice::kRefused) {
                                             attempt->Finish("the relay refused: " + LogSafe(payload));
                                         } else {
                                             attempt->Finish("the relay did not answer as a relay does");
                                         }
                                     });
                      });
              });
}

void ReadNotice(Tcp::socket& socket, NoticeRead done) {
    auto buffer = std::make_shared<NoticeBuffer>();
    asio::async_read(socket, asio::buffer(buffer->head),
                     [&socket, buffer, done = std::move(done)](const asio::error_code& ec, size_t) mutable {
                         RelayNotice kind = RelayNotice::kPing;
                         size_t length = 0;
                         if (ec || !ReadRelayNoticeHead(buffer->head, kind, length)) {
                             done(true, kind, "");
                             return;
                         }
                         buffer->payload.resize(length);
                         if (length == 0) {
                             done(false, kind, "");
                             return;
                         }
                         asio::async_read(
                             socket, asio::buffer(buffer->payload),
                             [buffer, kind, done = std::move(done)](const asio::error_code& failed, size_t) {
                                 done(static_cast<bool>(failed), kind, buffer->payload);
                             });
                     });
}

}  // namespace lobby
