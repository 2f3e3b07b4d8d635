#pragma once
// Listening for TCP connections on one port over IPv4 and IPv6, as a hosting Ravelin and a relay
// both do, and taking them one after another.

#include <asio.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lobby {

using Acceptors = std::vector<std::unique_ptr<asio::ip::tcp::acceptor>>;

// Listens on port (0: any free one, then the same for both protocols), each protocol on its own
// socket, close-on-exec. Empty with error set when neither could listen; otherwise oneOnly tells
// why one of them could not (empty when both listen).
Acceptors ListenOnBothProtocols(asio::io_context& io, uint16_t port, std::string& error,
                                std::string& oneOnly);

// Hands every accepted connection to onAccepted until the acceptor is closed. A failed accept
// (out of descriptors or similar) is tried again a little later rather than in a busy loop.
void AcceptEach(asio::ip::tcp::acceptor& acceptor, std::function<void(asio::ip::tcp::socket)> onAccepted);

}  // namespace lobby
