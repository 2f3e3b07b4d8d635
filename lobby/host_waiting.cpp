#include "lobby/host_waiting.h"

#include <iostream>
#include <thread>

#include "lobby/join_guard.h"
#include "lobby/log_text.h"
#include "lobby/net_routes.h"
#include "lobby/report_json.h"
#include "platform/process.h"

namespace lobby {

namespace {

void Log(const std::string& text) {
    std::cerr << "ravelin: " << LogSafe(text) << std::endl;
}

// How the others reach this match, for the log.
std::string HowToJoin(const HostConfig& config, uint16_t port) {
    std::string text = "on the other machines run  Ravelin --join THIS_MACHINE:" + std::to_string(port);
    if (config.relay) {
        text += " --via " + config.relay->Text();
    }
    text += " --code " + config.code + " --name NAME";
    if (config.relay) {
        text += "  (or without --join: through the relay only)";
    }
    return text;
}

}  // namespace

void PrintHostMessages(RemoteHost& host) {
    for (const HostMessage& message : host.TakeMessages()) {
        if (message.json) {
            std::cout << message.text << std::endl;
        } else {
            Log(message.text);
        }
    }
}

int WaitForRemotePlayers(const RavelinOptions& options, std::chrono::steady_clock::time_point start,
                         Hosting& hosting, std::string& error) {
    HostConfig config;
    config.port = static_cast<uint16_t>(options.port);
    config.code = options.code.empty() ? MakeJoinCode() : options.code;
    config.players = options.players;
    config.remotePlayers = options.remotePlayers;
    NetRoutes routes;
    if (!ReadNetRoutes("", options.via, routes, error)) {
        return 2;
    }
    config.relay = routes.relay;
    config.observersAllowed = options.match.observersAllowed;
    platform::LanguageCodePage(options.match.language, config.codePage);
    hosting.host = RemoteHost::Open(config, error);
    if (hosting.host == nullptr) {
        return 2;
    }
    RemoteHost& host = *hosting.host;
    if (options.mapPort) {
        hosting.mapping = std::make_unique<PortMapping>(RouterMappers(), host.Port());
        const MappingOutcome& outcome = hosting.mapping->Outcome();
        std::cout << EventJson("port_mapping", "", outcome.text, {{"mapped", outcome.mapped ? 1 : 0}})
                  << std::endl;
        Log(outcome.text);
    }
    std::cout << HostingJson(host.Port(), config.code) << std::endl;
    Log("hosting on port " + std::to_string(host.Port()) + " with join code " + config.code + ": " +
        HowToJoin(config, host.Port()));
    std::string commands;
    for (bool ready = false; !ready;) {
        PrintHostMessages(host);
        if (platform::StopSignalCount() > 0) {
            error = "stopped before every remote player had joined";
            return 1;
        }
        if (options.maxSeconds > 0 &&
            std::chrono::steady_clock::now() - start > std::chrono::seconds(options.maxSeconds)) {
            error = "time is up before every remote player had joined";
            return 1;
        }
        if (options.startOnCommand) {
            // The player starts the match himself once everyone is there, or calls it off.
            const bool open = platform::ReadStandardInput(commands);
            if (commands.find("close") != std::string::npos || !open) {
                error = "the host called the match off";
                return 1;
            }
            ready = host.AllPlayersSeated() && commands.find("start") != std::string::npos;
            if (!ready && commands.find("start") != std::string::npos) {
                commands.clear();  // a start before everyone is there starts nothing
            }
        } else {
            ready = host.AllPlayersSeated();
        }
        if (!ready) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    PrintHostMessages(host);
    Log("every remote player has joined: the match starts");
    std::cout << EventJson("started", "", "every remote player has joined") << std::endl;
    return -1;
}

}  // namespace lobby
