#pragma once
// A match the menu has started: Ravelin run as a child with the match's options, its standard
// output (report and event lines) read line by line, its log kept in a file and its last lines in
// memory for the player's message, and commands written to its standard input.

#include <filesystem>
#include <string>
#include <vector>

namespace menu {

struct MatchProcess {
    int pid = -1;
    int input = -1;          // its standard input (ours to write)
    int output = -1;         // its standard output
    int errors = -1;         // its standard error (its log)
    std::string outputPart;  // a line not yet ended
    std::string errorPart;
    std::vector<std::string> lastLog;  // its last log lines
    std::filesystem::path logFile;
    int exitStatus = -1;  // -1 while it runs
};

// Starts program with the options and environment entries ("NAME=value") added to ours; false
// with error set when it cannot start.
bool StartMatchProcess(MatchProcess& match, const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& environment, const std::filesystem::path& logFile,
                       std::string& error);

// The lines it printed since the last call (its log goes to the log file meanwhile).
std::vector<std::string> TakeOutputLines(MatchProcess& match);

// A command line for its standard input ("close", "start"); false when it has gone.
bool SendMatchCommand(MatchProcess& match, const std::string& command);

// True once it has ended (exitStatus then holds its status); everything it printed has been read.
bool MatchEnded(MatchProcess& match);

// Waits up to timeoutMs for it to print something.
void WaitForMatchOutput(const MatchProcess& match, int timeoutMs);

// Asks it to end, or ends it.
void StopMatchProcess(MatchProcess& match, bool force);

// Its last log line without Ravelin's own prefix, for the player's message.
std::string LastWords(const MatchProcess& match);

}  // namespace menu
