// relayload: simulated matches through a running relay on this machine, to measure what one relay
// holds. It registers N matches (a host and its joiners, each match from loopback addresses of its
// own, as from other networks), pairs every joiner, then sends frames of a fixed size both ways
// over every link at a steady rate and prints what the relay forwarded, the share of a core it
// used and its memory, read from /proc for the relay's process id.
//
//   relayload --relay 127.0.0.1:PORT --pid PID [--matches 200] [--players 4] [--rate 5]
//             [--size 120] [--seconds 10]
//
// scripts/relay-capacity.sh starts a relay on one core and this tool on the other.

#include <unistd.h>
#include <asio.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lobby/net_routes.h"
#include "lobby/relay_protocol.h"

namespace {

using Tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

struct Options {
    lobby::NetAddress relay;
    int pid = 0;
    int matches = 200;
    int players = 4;
    double rate = 5;  // frames per second per link and direction
    size_t size = 120;
    int seconds = 10;
};

// The relay process's resident memory (KiB) and CPU time (clock ticks) from /proc.
long ResidentKiB(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

long CpuTicks(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int i = 3; fields >> field; ++i) {  // fields counted from 3: state
        if (i == 14) {
            utime = std::atol(field.c_str());
        } else if (i == 15) {
            stime = std::atol(field.c_str());
            break;
        }
    }
    return utime + stime;
}

// The two ends of one spliced link, and one direction over it: writes a frame every period from
// one end and counts what the other end reads.
struct Ends {
    Ends(Tcp::socket joiner, Tcp::socket accepter)
        : joiner(std::move(joiner)), accepter(std::move(accepter)) {}
    Tcp::socket joiner;
    Tcp::socket accepter;
};

struct Direction : std::enable_shared_from_this<Direction> {
    Direction(std::shared_ptr<Ends> ends, bool fromJoiner, const Options& o)
        : ends(ends),
          from(fromJoiner ? ends->joiner : ends->accepter),
          to(fromJoiner ? ends->accepter : ends->joiner),
          timer(from.get_executor()),
          frame(o.size, 0x5A),
          in(o.size * 16) {}
    std::shared_ptr<Ends> ends;
    Tcp::socket& from;
    Tcp::socket& to;
    asio::steady_timer timer;
    std::vector<uint8_t> frame;
    std::vector<uint8_t> in;
    uint64_t received = 0;

    void Send(Clock::duration wait, Clock::duration period) {
        timer.expires_after(wait);
        timer.async_wait([self = shared_from_this(), period](const asio::error_code& ec) {
            if (ec) {
                return;
            }
            asio::async_write(self->from, asio::buffer(self->frame),
                              [self, period](const asio::error_code& failed, size_t) {
                                  if (!failed) {
                                      self->Send(period, period);
                                  }
                              });
        });
    }
    void Read() {
        to.async_read_some(asio::buffer(in),
                           [self = shared_from_this()](const asio::error_code& ec, size_t n) {
                               if (!ec) {
                                   self->received += n;
                                   self->Read();
                               }
                           });
    }
};

struct Load {
    asio::io_context io;
    Options o;
    std::vector<std::shared_ptr<Ends>> links;
    std::vector<std::shared_ptr<Direction>> directions;
    std::vector<std::unique_ptr<Tcp::socket>> hosts;

    Tcp::endpoint Relay() const { return {asio::ip::make_address(o.relay.host), o.relay.port}; }
    // Loopback addresses of their own per match and role: to the relay, other networks.
    static asio::ip::address_v4 From(int match, int role) {
        return asio::ip::address_v4(static_cast<uint32_t>((127u << 24) | ((match + 1) << 8) | (role + 1)));
    }
    // Connects from the address, says the hello and reads the relay's first notice.
    Tcp::socket Dial(const asio::ip::address_v4& from, const lobby::RelayHello& hello, std::string* payload) {
        Tcp::socket s(io);
        s.open(Tcp::v4());
        s.bind({from, 0});
        s.connect(Relay());
        s.set_option(Tcp::no_delay(true));
        asio::write(s, asio::buffer(lobby::EncodeRelayHello(hello)));
        uint8_t head[lobby::kRelayNoticeHeadSize];
        asio::read(s, asio::buffer(head));
        lobby::RelayNotice kind;
        size_t length = 0;
        std::string text;
        if (!lobby::ReadRelayNoticeHead(head, kind, length)) {
            throw std::runtime_error("not a notice");
        }
        text.resize(length);
        asio::read(s, asio::buffer(text));
        if (kind == lobby::RelayNotice::kRefused) {
            throw std::runtime_error("refused: " + text);
        }
        if (payload != nullptr) {
            *payload = text;
        }
        return s;
    }
    // One match: the host's standing connection, then each joiner paired with an accept.
    void Pair(int match) {
        lobby::RelayHello hello;
        hello.role = lobby::RelayRole::kHost;
        hello.match.fill(0);
        std::memcpy(hello.match.data(), &match, sizeof match);
        hosts.push_back(std::make_unique<Tcp::socket>(Dial(From(match, 0), hello, nullptr)));
        for (int j = 1; j < o.players; ++j) {
            Tcp::socket joiner(io);
            joiner.open(Tcp::v4());
            joiner.bind({From(match, 1), 0});
            joiner.connect(Relay());
            joiner.set_option(Tcp::no_delay(true));
            lobby::RelayHello ask = hello;
            ask.role = lobby::RelayRole::kJoiner;
            asio::write(joiner, asio::buffer(lobby::EncodeRelayHello(ask)));
            std::string notice;
            uint8_t head[lobby::kRelayNoticeHeadSize];
            lobby::RelayNotice kind = lobby::RelayNotice::kPing;
            size_t length = 0;
            while (kind != lobby::RelayNotice::kJoiner) {  // pings may come first
                asio::read(*hosts.back(), asio::buffer(head));
                lobby::ReadRelayNoticeHead(head, kind, length);
                notice.resize(length);
                asio::read(*hosts.back(), asio::buffer(notice));
            }
            lobby::RelayHello accept = hello;
            accept.role = lobby::RelayRole::kAccept;
            std::string address;
            lobby::ReadJoinerNotice(notice, accept.token, address);
            Tcp::socket accepter = Dial(From(match, 0), accept, nullptr);
            asio::read(joiner, asio::buffer(head));  // its ready
            links.push_back(std::make_shared<Ends>(std::move(joiner), std::move(accepter)));
        }
    }
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--relay") {
            if (!lobby::SplitHostPort(value, o.relay.host, o.relay.port, lobby::kDefaultRelayPort)) {
                return false;
            }
        } else if (key == "--pid") {
            o.pid = std::atoi(value);
        } else if (key == "--matches") {
            o.matches = std::atoi(value);
        } else if (key == "--players") {
            o.players = std::atoi(value);
        } else if (key == "--rate") {
            o.rate = std::atof(value);
        } else if (key == "--size") {
            o.size = static_cast<size_t>(std::atol(value));
        } else if (key == "--seconds") {
            o.seconds = std::atoi(value);
        } else {
            return false;
        }
    }
    return o.pid > 0 && !o.relay.host.empty() && o.matches > 0 && o.players >= 2 && o.players <= 20 &&
           o.rate > 0 && o.size > 0 && o.seconds > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Load load;
    if (!ParseOptions(argc, argv, load.o)) {
        std::cerr << "usage: relayload --relay HOST:PORT --pid PID [--matches N] [--players P] [--rate F]"
                     " [--size BYTES] [--seconds S]\n";
        return 2;
    }
    const Options& o = load.o;
    const long idleKiB = ResidentKiB(o.pid);
    const auto setupStart = Clock::now();
    try {
        for (int m = 0; m < o.matches; ++m) {
            load.Pair(m);
        }
    } catch (const std::exception& e) {
        std::cerr << "relayload: after " << load.hosts.size() << " matches: " << e.what() << "\n";
        return 1;
    }
    const double setupSeconds = std::chrono::duration<double>(Clock::now() - setupStart).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long heldKiB = ResidentKiB(o.pid);

    // Both directions of every link send at the rate, their starts spread over one period.
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o.rate));
    for (size_t i = 0; i < load.links.size(); ++i) {
        for (const bool fromJoiner : {true, false}) {
            auto direction = std::make_shared<Direction>(load.links[i], fromJoiner, o);
            direction->Read();
            direction->Send(period * static_cast<long>(i % 97) / 97, period);
            load.directions.push_back(direction);
        }
    }
    const long ticksBefore = CpuTicks(o.pid);
    const auto measureStart = Clock::now();
    load.io.run_for(std::chrono::seconds(o.seconds));
    const double measured = std::chrono::duration<double>(Clock::now() - measureStart).count();
    const long ticksAfter = CpuTicks(o.pid);
    const long busyKiB = ResidentKiB(o.pid);

    uint64_t bytes = 0;
    for (const auto& direction : load.directions) {
        bytes += direction->received;
    }
    const double framesPerSecond = static_cast<double>(bytes) / static_cast<double>(o.size) / measured;
    const double core =
        static_cast<double>(ticksAfter - ticksBefore) / static_cast<double>(sysconf(_SC_CLK_TCK)) / measured;
    const int splices = o.matches * (o.players - 1);
    std::printf("matches held                 %d (%d players each: %d splices, %d relay sockets)\n",
                o.matches, o.players, splices, o.matches * (1 + 2 * (o.players - 1)));
    std::printf("pairing                      %.0f joiners per second (%.2f s for all)\n",
                splices / setupSeconds, setupSeconds);
    std::printf("memory                       %ld KiB idle, %ld KiB holding them, %ld KiB under load\n",
                idleKiB, heldKiB, busyKiB);
    std::printf("memory per match             %.1f KiB held, %.1f KiB under load\n",
                static_cast<double>(heldKiB - idleKiB) / o.matches,
                static_cast<double>(busyKiB - idleKiB) / o.matches);
    std::printf(
        "frames forwarded             %.0f per second (%.0f offered: %d links x 2 x %.1f), %zu bytes each\n",
        framesPerSecond, splices * 2 * o.rate, splices, o.rate, o.size);
    std::printf("relay CPU                    %.1f %% of one core\n", 100 * core);
    if (core > 0.01) {
        std::printf("frames per second per core   %.0f (at this load)\n", framesPerSecond / core);
    }
    return 0;
}
