#include "lobby/menu/match_process.h"

#include <fstream>

#include "platform/pipe_io.h"
#include "platform/process.h"

namespace menu {

namespace {

constexpr size_t kLogLinesKept = 40;
// A line longer than this is no report; it is cut there.
constexpr size_t kMaxLine = 1 << 16;

// Moves the ended lines of part into lines, keeping what follows the last line end.
void SplitLines(std::string& part, std::vector<std::string>& lines) {
    size_t start = 0;
    for (size_t end = part.find('\n'); end != std::string::npos; end = part.find('\n', start)) {
        lines.push_back(part.substr(start, end - start));
        start = end + 1;
    }
    part.erase(0, start);
    if (part.size() > kMaxLine) {
        lines.push_back(part.substr(0, kMaxLine));
        part.clear();
    }
}

void ReadLog(MatchProcess& m) {
    if (m.errors < 0) {
        return;
    }
    const size_t before = m.errorPart.size();
    const bool open = platform::ReadAvailable(m.errors, m.errorPart);
    if (m.errorPart.size() > before) {
        std::ofstream(m.logFile, std::ios::app | std::ios::binary) << m.errorPart.substr(before);
    }
    std::vector<std::string> lines;
    SplitLines(m.errorPart, lines);
    for (std::string& line : lines) {
        if (!line.empty()) {
            m.lastLog.push_back(std::move(line));
        }
    }
    if (m.lastLog.size() > kLogLinesKept) {
        m.lastLog.erase(m.lastLog.begin(), m.lastLog.end() - kLogLinesKept);
    }
    if (!open) {
        platform::CloseFd(m.errors);
    }
}

}  // namespace

bool StartMatchProcess(MatchProcess& m, const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& environment, const std::filesystem::path& logFile,
                       std::string& error) {
    m = MatchProcess{};
    m.logFile = logFile;
    std::error_code ec;
    std::filesystem::create_directories(logFile.parent_path(), ec);
    std::ofstream(logFile, std::ios::trunc | std::ios::binary);
    platform::PipeEnds in;
    platform::PipeEnds out;
    platform::PipeEnds err;
    if (!platform::OpenPipe(in, false) || !platform::OpenPipe(out, true) || !platform::OpenPipe(err, true)) {
        error = "no pipe to the lobby could be made";
        for (int* fd : {&in.read, &in.write, &out.read, &out.write, &err.read, &err.write}) {
            platform::CloseFd(*fd);
        }
        return false;
    }
    platform::SpawnRequest request;
    request.program = program;
    request.arguments = args;
    request.setEnvironment = environment;
    request.inputFd = in.read;
    request.outputFd = out.write;
    request.errorFd = err.write;
    request.ownProcessGroup = true;  // the menu stops it with a command, not the terminal's Ctrl-C
    m.pid = platform::SpawnProcess(request, &error);
    platform::CloseFd(in.read);
    platform::CloseFd(out.write);
    platform::CloseFd(err.write);
    m.input = in.write;
    m.output = out.read;
    m.errors = err.read;
    if (m.pid < 0) {
        for (int* fd : {&m.input, &m.output, &m.errors}) {
            platform::CloseFd(*fd);
        }
        return false;
    }
    return true;
}

std::vector<std::string> TakeOutputLines(MatchProcess& m) {
    std::vector<std::string> lines;
    ReadLog(m);
    if (m.output >= 0) {
        const bool open = platform::ReadAvailable(m.output, m.outputPart);
        SplitLines(m.outputPart, lines);
        if (!open) {
            platform::CloseFd(m.output);
        }
    }
    return lines;
}

bool SendMatchCommand(MatchProcess& m, const std::string& command) {
    return m.input >= 0 && platform::WriteAll(m.input, command + "\n");
}

bool MatchEnded(MatchProcess& m) {
    if (m.pid < 0) {
        return true;
    }
    const platform::ExitedChild child = platform::TakeExitedChild();
    if (child.pid != m.pid) {
        return false;
    }
    m.exitStatus = child.exitCode;
    m.pid = -1;
    platform::CloseFd(m.input);
    return true;
}

void WaitForMatchOutput(const MatchProcess& m, int timeoutMs) {
    platform::WaitReadable(m.output >= 0 ? m.output : m.errors, timeoutMs);
}

void StopMatchProcess(MatchProcess& m, bool force) {
    platform::StopProcess(m.pid, force);
}

std::string LastWords(const MatchProcess& m) {
    for (auto it = m.lastLog.rbegin(); it != m.lastLog.rend(); ++it) {
        for (const char* prefix : {"ravelin: ", "Ravelin: "}) {
            if (it->rfind(prefix, 0) == 0) {
                return it->substr(std::string(prefix).size());
            }
        }
    }
    return m.lastLog.empty() ? std::string() : m.lastLog.back();
}

}  // namespace menu
