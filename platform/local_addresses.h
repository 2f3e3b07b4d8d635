#pragma once
// The addresses this machine can be reached at by others, for a host to tell his friends.

#include <string>
#include <vector>

namespace platform {

// The machine's IPv4 addresses other than loopback, then its global IPv6 addresses, as text.
std::vector<std::string> LocalAddresses();

}  // namespace platform
