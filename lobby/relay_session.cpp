#include "lobby/relay_session.h"

#include <algorithm>
#include <asio.hpp>
#include <chrono>
#include <iostream>

#include "lobby/log_text.h"
#include "lobby/relay_server.h"
#include "lobby/report_json.h"
#include "platform/process.h"

namespace lobby {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTickPeriod = std::chrono::milliseconds(200);
constexpr auto kLoadPeriod = std::chrono::seconds(60);

void Log(const std::string& text) {
    std::cerr << "ravelin: " << LogSafe(text) << std::endl;
}

std::string LoadJson(const RelayLoad& load) {
    return EventJson("relay_load", "", "",
                     {{"connections", load.connections},
                      {"matches", load.matches},
                      {"waiting", load.waiting},
                      {"splices", load.splices},
                      {"bytes", load.bytes},
                      {"refused", load.refused}});
}

struct RelayRun {
    const RavelinOptions& options;
    asio::io_context io;
    asio::steady_timer tick{io};
    std::unique_ptr<RelayServer> server;
    Clock::time_point start = Clock::now();
    Clock::time_point lastLoad = Clock::now();
    bool timedOut = false;

    void PrintLines() {
        for (const RelayServer::Line& line : server->TakeLines()) {
            if (line.json) {
                std::cout << line.text << std::endl;
            } else {
                Log(line.text);
            }
        }
    }
    void Finish() {
        server->Stop();
        PrintLines();
        std::cout << LoadJson(server->Load()) << std::endl;
        io.stop();
    }
    void Tick() {
        PrintLines();
        const auto now = Clock::now();
        if (now - lastLoad >= kLoadPeriod) {
            lastLoad = now;
            std::cout << LoadJson(server->Load()) << std::endl;
        }
        if (platform::StopSignalCount() > 0) {
            Log("stopping: every link through the relay ends");
            Finish();
            return;
        }
        if (options.maxSeconds > 0 && now - start > std::chrono::seconds(options.maxSeconds)) {
            Log("time is up");
            timedOut = true;
            Finish();
            return;
        }
        tick.expires_after(kTickPeriod);
        tick.async_wait([this](const asio::error_code& ec) {
            if (!ec) {
                Tick();
            }
        });
    }
};

}  // namespace

int RunRelay(const RavelinOptions& options) {
    RelayRun run{options};
    // Each connection is a descriptor; a few are kept for the listeners and the log.
    RelayLimits limits;
    const size_t files = platform::RaiseOpenFileLimit();
    limits.maxConnections = std::min(limits.maxConnections, files > 64 ? files - 64 : 1);
    std::string error;
    run.server = RelayServer::Open(run.io, static_cast<uint16_t>(options.port), limits, error);
    if (run.server == nullptr) {
        Log(error);
        return 2;
    }
    platform::CatchStopSignals();
    const uint16_t port = run.server->Port();
    std::cout << EventJson("relaying", "", "", {{"port", port}}) << std::endl;
    Log("relaying on port " + std::to_string(port) + " for up to " + std::to_string(limits.maxConnections) +
        " connections: hosts and joiners add  --via THIS_MACHINE:" + std::to_string(port));
    run.Tick();
    run.io.run();
    run.server.reset();
    return run.timedOut ? 1 : 0;
}

}  // namespace lobby
