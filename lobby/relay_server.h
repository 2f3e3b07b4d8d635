#pragma once
// The relay server (Ravelin --relay): hosts and joiners whose machines cannot be reached connect
// out to it, and it splices each joiner's connection with one from the joiner's host
// (relay_protocol.h says how they meet). It forwards the Ravelins' sealed frames without being able
// to read them: the code, the names, the chat and the shots stay between the Ravelins.
//
// What anyone may hold at a relay is limited: connections in all and per address group (an IPv4
// address, an IPv6 /64), connections that have not said their hello (with a short deadline, and
// the oldest of the busiest group making room for a newcomer), matches in all and per group,
// joiners waiting for their host and links per match. Each splice has fixed buffers and a rate
// limit; a splice over which nothing has moved for a long time is closed (the Ravelins send
// keep-alives every few seconds), and so is a host that no longer answers pings. A group that asks
// for unknown matches again and again waits before it may ask again.
//
// Everything runs on the io_context given to Open, on one thread.

#include <asio.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lobby {

struct RelayLimits {
    size_t maxConnections = 8192;
    size_t maxConnectionsPerGroup = 64;
    size_t maxUnhelloed = 512;  // connections that have not said their hello yet
    size_t maxUnhelloedPerGroup = 8;
    size_t maxMatches = 2000;
    size_t maxMatchesPerGroup = 8;
    size_t maxWaitingPerMatch = 4;  // joiners the host has not taken yet
    size_t maxLinksPerMatch = 24;   // four players, sixteen observers and a few coming and going
    uint64_t helloDeadlineMs = 3000;
    uint64_t acceptDeadlineMs = 5000;  // for the host to take a waiting joiner
    uint64_t pingMs = 5000;            // the relay pings its hosts this often
    uint64_t hostSilenceMs = 20000;    // a host that has sent nothing for this long has gone
    uint64_t spliceIdleMs = 60000;     // nothing either way for this long: the splice is closed
    uint64_t lingerMs = 5000;          // one side of a splice has ended: the other may take this long
    size_t spliceBuffer = 4096;        // per direction: frames are small, chunks of a larger one follow
};

// What the relay holds now and what it has forwarded since it started.
struct RelayLoad {
    size_t connections = 0;  // open sockets, spliced ones included
    size_t matches = 0;      // hosts registered
    size_t waiting = 0;      // joiners waiting for their host
    size_t splices = 0;
    uint64_t bytes = 0;
    uint64_t chunks = 0;
    uint64_t refused = 0;
};

class RelayServer {
  public:
    // Listens on port (0: any) over IPv4 and IPv6; nullptr with error set when it cannot.
    static std::unique_ptr<RelayServer> Open(asio::io_context& io, uint16_t port, const RelayLimits& limits,
                                             std::string& error);
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    uint16_t Port() const;
    RelayLoad Load() const;
    // Lines for the operator since the last call: JSON lines (refusals, told one by one a few
    // times per address and then summed up) and, unless json, plain log lines.
    struct Line {
        bool json = false;
        std::string text;
    };
    std::vector<Line> TakeLines();
    // Stops listening and closes every connection.
    void Stop();

    struct State;

  private:
    RelayServer();
    std::shared_ptr<State> state_;
};

}  // namespace lobby
