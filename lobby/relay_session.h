#pragma once
// Ravelin --relay: runs a relay server (relay_server.h) until Ctrl-C or SIGTERM, writing what it
// refuses and, every minute, what it holds as JSON lines on standard output.

#include "lobby/ravelin_options.h"

namespace lobby {

// Returns the exit status: 0 after a stop, 1 when --max-seconds ran out, 2 when it cannot listen.
int RunRelay(const RavelinOptions& options);

}  // namespace lobby
