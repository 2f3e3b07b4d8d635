#pragma once
// One round as the results screen shows it and the list of past rounds keeps it: when and where it
// was played and every player's strokes per hole, total and ball balance. It is gathered from the
// report lines the lobby prints while the match runs, and kept as one JSON line per round.

#include <filesystem>
#include <string>
#include <vector>

namespace menu {

struct PlayerRound {
    std::string name;          // UTF-8
    std::vector<int> strokes;  // per hole from the first; 0 where no score came
    int total = 0;
    int money = 0;          // the sum of the ball changes reported for him
    bool finished = false;  // his final score came
};

struct RoundRecord {
    std::string date;  // "2024-05-01 14:03", local time
    int course = 0;
    std::string courseName;  // UTF-8
    int firstHole = 1;
    int lastHole = 1;
    std::string mode;  // "stroke", "skins", "vegas"
    bool practice = false;
    std::string me;  // the name this machine's player played under (UTF-8); empty: he watched
    std::vector<PlayerRound> players;
    bool complete = false;  // the final scores came: the round was played to its end
};

// Takes one line the lobby printed (a report or an event; anything else is passed over) into the
// round. Players appear in the order their names first come.
void TakeReportLine(RoundRecord& round, const std::string& line);

// Strokes of this player over par for the holes scored; pars are per hole from the first.
int OverPar(const PlayerRound& player, const std::vector<int>& pars);

// The round as one line of JSON and back; false for a line that is not a round (it is skipped).
std::string RoundToJson(const RoundRecord& round);
bool RoundFromJson(const std::string& line, RoundRecord& round);

// The rounds of the history file ("rounds.jsonl" in the data folder), oldest first; lines that are
// not rounds are passed over. At most the newest `keep` are returned.
std::vector<RoundRecord> ReadRounds(const std::filesystem::path& file, size_t keep = 500);
bool AppendRound(const std::filesystem::path& file, const RoundRecord& round);

}  // namespace menu
