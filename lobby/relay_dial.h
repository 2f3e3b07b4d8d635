#pragma once
// Connecting out, as joiners and hosts do: to a host's or a relay's address within a time limit,
// and through a relay's hello to the moment the relay has spliced the connection (relay_protocol.h).
// Everything runs on the io_context given, and each call ends in exactly one call of done.

#include <asio.hpp>
#include <cstdint>
#include <functional>
#include <string>

#include "lobby/net_routes.h"
#include "lobby/relay_protocol.h"

namespace lobby {

// The connected socket, or a closed one with the error said in words.
using Connected = std::function<void(asio::ip::tcp::socket socket, const std::string& error)>;
// One notice read, or failed set when the connection ended or sent no notice.
using NoticeRead = std::function<void(bool failed, RelayNotice kind, const std::string& payload)>;

// Resolves the address and connects to the first of its addresses that answers, within timeoutMs.
void ConnectTo(asio::io_context& io, const NetAddress& to, uint64_t timeoutMs, Connected done);

// Connects to the relay and says the hello; done gets the socket once the relay says it is ready
// (for a joiner or an accept: the splice starts with the next byte), or the relay's refusal.
void DialRelay(asio::io_context& io, const NetAddress& relay, const RelayHello& hello, uint64_t timeoutMs,
               Connected done);

// Reads the next notice from the socket.
void ReadNotice(asio::ip::tcp::socket& socket, NoticeRead done);

}  // namespace lobby
