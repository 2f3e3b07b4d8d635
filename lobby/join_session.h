#pragma once
// Ravelin --join / --via: takes a seat in a match hosted on another machine. It connects to the
// host (--join), or when that fails or no host address is given, through the relay (--via), proves
// the join code, waits for the match to start, writes its client's "Start.ini" from the
// host's settings, starts the client here and relays between the client and the host until the
// client has ended.

#include <cstdint>
#include <string>

#include "lobby/ravelin_options.h"

namespace lobby {

// Runs the joining side; returns the exit status (see RavelinHelpText).
int RunJoin(const RavelinOptions& options);

}  // namespace lobby
