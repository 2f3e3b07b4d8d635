#include "lobby/net_routes.h"

#include <algorithm>
#include <cstdlib>

#include "lobby/ravelin_options.h"
#include "lobby/relay_protocol.h"

namespace lobby {

std::string NetAddress::Text() const {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool SplitHostPort(const std::string& text, std::string& host, uint16_t& port, uint16_t defaultPort) {
    port = defaultPort;
    std::string portText;
    bool portGiven = false;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) {
            return false;
        }
        host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                return false;
            }
            portGiven = true;
            portText = rest.substr(1);
        }
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        host = text.substr(0, text.find(':'));
        portGiven = true;
        portText = text.substr(text.find(':') + 1);
    } else {
        host = text;  // a name, an IPv4 address or a bare IPv6 address
    }
    if (portGiven) {
        char* end = nullptr;
        const long value = std::strtol(portText.c_str(), &end, 10);
        if (portText.empty() || *end != '\0' || value < 1 || value > 65535) {
            return false;
        }
        port = static_cast<uint16_t>(value);
    }
    return !host.empty();
}

bool ReadNetRoutes(const std::string& join, const std::string& via, NetRoutes& out, std::string& error) {
    NetRoutes routes;
    NetAddress address;
    if (!join.empty()) {
        if (!SplitHostPort(join, address.host, address.port, static_cast<uint16_t>(kDefaultPort))) {
            error = "--join wants HOST, HOST:PORT or [IPv6]:PORT, not " + join;
            return false;
        }
        routes.direct = address;
    }
    if (!via.empty()) {
        if (!SplitHostPort(via, address.host, address.port, static_cast<uint16_t>(kDefaultRelayPort))) {
            error = "--via wants HOST, HOST:PORT or [IPv6]:PORT of a relay, not " + via;
            return false;
        }
        routes.relay = address;
    }
    out = routes;
    return true;
}

}  // namespace lobby
