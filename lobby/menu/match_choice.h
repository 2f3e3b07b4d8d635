#pragma once
// What a player chooses on the New match screen, as plain values, and the one translation of
// those choices into Ravelin's command line. The menu starts every match through that command
// line, so a match set up here is exactly the match the same options typed in a terminal give.

#include <array>
#include <string>
#include <vector>

#include "lobby/seat_name.h"

namespace menu {

inline constexpr int kSeats = 4;

enum class SeatKind { kOpen, kMe, kComputer, kFriend };
enum class ComputerLevel { kRookie, kAmateur, kPro };
enum class HoleSpan { kAll, kFront, kBack, kRange };
enum class GameMode { kStroke, kSkins, kVegas };

struct SeatChoice {
    SeatKind kind = SeatKind::kOpen;
    std::string name;  // UTF-8; a "me" seat takes the player's name from the settings
    ComputerLevel level = ComputerLevel::kAmateur;
};

struct MatchChoice {
    int course = 1;
    HoleSpan span = HoleSpan::kAll;
    int firstHole = 1;  // kRange only
    int lastHole = 1;   // kRange only
    GameMode mode = GameMode::kStroke;
    int level = 2;  // 2 beginner, 1, 0 hardest
    int stake = 0;
    bool nearAward = false;
    bool longestAward = false;
    bool concede = false;
    bool teamPlay = false;
    bool freeGame = false;
    bool observers = true;  // others may watch (a hosted match lets watchers join)
    bool observerChat = false;
    std::array<SeatChoice, kSeats> seats{SeatChoice{SeatKind::kMe, "", ComputerLevel::kAmateur}};
};

// The holes of the course a choice refers to, read from the game data.
struct CourseHoles {
    int number = 1;
    int holes = 18;
};

// Which options apply to a match, so that the screen offers only those and the command line gets
// only those. The rules hold betting, the awards and conceding only for two players or more, the
// awards and conceding only in skins and Vegas, and none of them at the beginner's level.
struct ApplicableOptions {
    bool stake = false;
    bool awards = false;
    bool concede = false;
    bool teamPlay = false;  // exactly four players
};
ApplicableOptions OptionsThatApply(const MatchChoice& choice);

int PlayerCount(const MatchChoice& choice);
bool HasFriendSeat(const MatchChoice& choice);

// The first and last hole of the span on a course of `holes` holes (front: 1-9, back: 10 to the
// end, which needs more than nine; a range is cut to the course).
void ResolveHoles(const MatchChoice& choice, int holes, int& first, int& last);

// Why a name cannot be used: Ravelin's own check of the names it is given (lobby::SeatNameBytes:
// 1 to maxBytes bytes in the language's code page, no double quote and no control character);
// kTwice for a name used by two seats.
using NameProblem = lobby::NameProblem;
NameProblem CheckName(const std::string& utf8, const std::string& language, size_t maxBytes);

struct MatchArguments {
    std::vector<std::string> args;  // Ravelin's options, without the program name
    NameProblem problem = NameProblem::kNone;
    int seat = -1;  // the seat whose name has the problem
};

// The name a seat plays under: the player's own for a "me" seat, else the seat's name or, when
// that is empty, a default such as "Friend2" or "Pro3".
std::string SeatName(const MatchChoice& choice, int seat, const std::string& playerName);

// What this machine adds to every match: who plays here, in which language, and how the game shows.
struct LocalSetup {
    std::string playerName;  // UTF-8
    std::string language = "ENG";
    bool windowed = true;
    std::string dataDir;  // empty: Ravelin's own default
};

// The seats' names are written in the code page of the language, as the game reads them.
MatchArguments BuildMatchArguments(const MatchChoice& choice, const CourseHoles& course,
                                   const LocalSetup& local);

// The names the command line gives them.
const char* ComputerLevelName(ComputerLevel level);  // "rookie", "amateur", "pro"
const char* GameModeName(GameMode mode);             // "stroke", "skins", "vegas"
inline constexpr std::array<ComputerLevel, 3> kComputerLevels{ComputerLevel::kRookie, ComputerLevel::kAmateur,
                                                              ComputerLevel::kPro};
inline constexpr std::array<GameMode, 3> kGameModes{GameMode::kStroke, GameMode::kSkins, GameMode::kVegas};

}  // namespace menu
