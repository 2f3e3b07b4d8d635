#pragma once
// Where a Ravelin finds the others across machines: a host's own address (--join HOST[:PORT]) and
// a relay (--via HOST[:PORT]). Both texts are read here and only here, so that a settings layer
// can hand in a remembered relay the same way the command line does.

#include <cstdint>
#include <optional>
#include <string>

namespace lobby {

struct NetAddress {
    std::string host;
    uint16_t port = 0;
    // "host:port", with an IPv6 address in brackets.
    std::string Text() const;
};

// Splits "HOST", "HOST:PORT", "[V6]" or "[V6]:PORT" (a bare IPv6 address has more than one colon
// and no port; without one the port is defaultPort). False when the port is not a number from 1 to
// 65535 or the host is empty.
bool SplitHostPort(const std::string& text, std::string& host, uint16_t& port, uint16_t defaultPort);

struct NetRoutes {
    std::optional<NetAddress> direct;  // the host itself
    std::optional<NetAddress> relay;   // the relay that pairs hosts and joiners
};

// Reads --join and --via (either may be empty); false with error set when one is no address.
bool ReadNetRoutes(const std::string& join, const std::string& via, NetRoutes& out, std::string& error);

}  // namespace lobby
