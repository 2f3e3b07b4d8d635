#pragma once
// Milliseconds of the steady clock: the one time base of the links, the host and the relay.

#include <chrono>
#include <cstdint>

namespace lobby {

inline uint64_t SteadyMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

}  // namespace lobby
