#pragma once
// Ravelin --host before the match: opens the host's port (and its place at a relay with --via),
// asks the home router for a port mapping with --map-port, prints the join code and waits until
// every remote player has joined.

#include <chrono>
#include <memory>
#include <string>

#include "lobby/port_mapping.h"
#include "lobby/ravelin_options.h"
#include "lobby/remote_host.h"

namespace lobby {

struct Hosting {
    std::unique_ptr<RemoteHost> host;
    std::unique_ptr<PortMapping> mapping;  // removed when the session ends
};

// -1 when the match can start; else the exit status (error set when something failed).
int WaitForRemotePlayers(const RavelinOptions& options, std::chrono::steady_clock::time_point start,
                         Hosting& hosting, std::string& error);

// The host's lines since the last call: JSON lines to standard output, the others to the log.
void PrintHostMessages(RemoteHost& host);

}  // namespace lobby
