#include "lobby/tcp_listeners.h"

#include <chrono>

#include "lobby/remote_link.h"

namespace lobby {

namespace {

using Tcp = asio::ip::tcp;

constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

}  // namespace

Acceptors ListenOnBothProtocols(asio::io_context& io, uint16_t port, std::string& error,
                                std::string& oneOnly) {
    Acceptors acceptors;
    const uint16_t asked = port;
    std::string failures;
    for (const Tcp protocol : {Tcp::v4(), Tcp::v6()}) {
        auto acceptor = std::make_unique<Tcp::acceptor>(io);
        asio::error_code ec;
        acceptor->open(protocol, ec);
        KeepFromChildren(acceptor->is_open() ? acceptor->native_handle() : -1);
        if (!ec && protocol == Tcp::v6()) {
            acceptor->set_option(asio::ip::v6_only(true), ec);  // IPv4 has its own socket
        }
        if (!ec) {
            acceptor->set_option(Tcp::acceptor::reuse_address(true), ec);
            acceptor->bind(Tcp::endpoint(protocol, port), ec);
        }
        if (!ec) {
            acceptor->listen(asio::socket_base::max_listen_connections, ec);
        }
        if (ec) {
            failures += std::string(failures.empty() ? "" : "; ") +
                        (protocol == Tcp::v4() ? "IPv4: " : "IPv6: ") + ec.message();
            continue;
        }
        port = acceptor->local_endpoint(ec).port();  // the same port for both when any was asked for
        acceptors.push_back(std::move(acceptor));
    }
    if (acceptors.empty()) {
        error = "cannot listen on port " + std::to_string(asked) + ": " + failures;
    } else {
        oneOnly = failures;
    }
    return acceptors;
}

void AcceptEach(Tcp::acceptor& acceptor, std::function<void(Tcp::socket)> onAccepted) {
    acceptor.async_accept([&acceptor, onAccepted = std::move(onAccepted)](const asio::error_code& ec,
                                                                          Tcp::socket socket) mutable {
        if (ec == asio::error::operation_aborted || !acceptor.is_open()) {
            return;
        }
        if (ec) {
            auto timer = std::make_shared<asio::steady_timer>(acceptor.get_executor(), kAcceptRetry);
            timer->async_wait([&acceptor, timer,
                               onAccepted = std::move(onAccepted)](const asio::error_code& waited) mutable {
                if (!waited) {
                    AcceptEach(acceptor, std::move(onAccepted));
                }
            });
            return;
        }
        KeepFromChildren(socket.native_handle());
        onAccepted(std::move(socket));
        AcceptEach(acceptor, std::move(onAccepted));
    });
}

}  // namespace lobby
