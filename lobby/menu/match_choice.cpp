#include "lobby/menu/match_choice.h"

#include <algorithm>
#include <set>

#include "lobby/ravelin_options.h"
#include "lobby/seat_name.h"

namespace menu {

namespace {

constexpr int kFrontNine = 9;

std::string DefaultSeatName(const SeatChoice& seat, int index) {
    const std::string number = std::to_string(index + 1);
    switch (seat.kind) {
        case SeatKind::kComputer:
            switch (seat.level) {
                case ComputerLevel::kRookie:
                    return "Rookie" + number;
                case ComputerLevel::kPro:
                    return "Pro" + number;
                case ComputerLevel::kAmateur:
                    break;
            }
            return "Amateur" + number;
        case SeatKind::kFriend:
            return "Friend" + number;
        case SeatKind::kMe:
        case SeatKind::kOpen:
            break;
    }
    return "Player" + number;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "" : ",") + name;
    }
    return list;
}

}  // namespace

int PlayerCount(const MatchChoice& choice) {
    return static_cast<int>(std::count_if(choice.seats.begin(), choice.seats.end(),
                                          [](const SeatChoice& s) { return s.kind != SeatKind::kOpen; }));
}

bool HasFriendSeat(const MatchChoice& choice) {
    return std::any_of(choice.seats.begin(), choice.seats.end(),
                       [](const SeatChoice& s) { return s.kind == SeatKind::kFriend; });
}

ApplicableOptions OptionsThatApply(const MatchChoice& choice) {
    const int players = PlayerCount(choice);
    const bool matchPlay = choice.mode != GameMode::kStroke;
    ApplicableOptions o;
    o.stake = players >= 2 && choice.level < 2;
    o.awards = o.stake && matchPlay;
    o.concede = players >= 2 && matchPlay;
    o.teamPlay = players == kSeats;
    return o;
}

void ResolveHoles(const MatchChoice& choice, int holes, int& first, int& last) {
    holes = std::max(holes, 1);
    first = 1;
    last = holes;
    switch (choice.span) {
        case HoleSpan::kFront:
            last = std::min(holes, kFrontNine);
            break;
        case HoleSpan::kBack:
            first = holes > kFrontNine ? kFrontNine + 1 : 1;
            break;
        case HoleSpan::kRange:
            first = std::clamp(choice.firstHole, 1, holes);
            last = std::clamp(choice.lastHole, first, holes);
            break;
        case HoleSpan::kAll:
            break;
    }
}

NameProblem CheckName(const std::string& utf8, const std::string& language, size_t maxBytes) {
    std::string bytes;
    return lobby::SeatNameBytes(utf8, language, maxBytes, bytes);
}

std::string SeatName(const MatchChoice& choice, int seat, const std::string& playerName) {
    const SeatChoice& s = choice.seats[static_cast<size_t>(seat)];
    if (s.kind == SeatKind::kMe) {
        return playerName;
    }
    return s.name.empty() ? DefaultSeatName(s, seat) : s.name;
}

const char* GameModeName(GameMode mode) {
    switch (mode) {
        case GameMode::kSkins:
            return "skins";
        case GameMode::kVegas:
            return "vegas";
        case GameMode::kStroke:
            break;
    }
    return "stroke";
}

const char* ComputerLevelName(ComputerLevel level) {
    switch (level) {
        case ComputerLevel::kRookie:
            return "rookie";
        case ComputerLevel::kPro:
            return "pro";
        case ComputerLevel::kAmateur:
            break;
    }
    return "amateur";
}

MatchArguments BuildMatchArguments(const MatchChoice& choice, const CourseHoles& course,
                                   const LocalSetup& local) {
    MatchArguments out;
    std::vector<std::string> players;
    std::vector<std::string> friends;
    std::vector<std::string> computers;
    std::set<std::string> seen;
    bool meSeated = false;
    for (int i = 0; i < kSeats; ++i) {
        const SeatChoice& seat = choice.seats[static_cast<size_t>(i)];
        if (seat.kind == SeatKind::kOpen) {
            continue;
        }
        const std::string name = SeatName(choice, i, local.playerName);
        NameProblem problem = CheckName(name, local.language, lobby::kMaxPlayerName);
        if (problem == NameProblem::kNone && !seen.insert(name).second) {
            problem = NameProblem::kTwice;
        }
        if (problem != NameProblem::kNone) {
            out.problem = problem;
            out.seat = i;
            return out;
        }
        // Ravelin takes names in UTF-8 and writes them in the language's code page.
        if (seat.kind == SeatKind::kComputer) {
            computers.push_back(name + ":" + ComputerLevelName(seat.level));
            continue;
        }
        players.push_back(name);
        meSeated = meSeated || seat.kind == SeatKind::kMe;
        if (seat.kind == SeatKind::kFriend) {
            friends.push_back(name);
        }
    }
    int first = 1;
    int last = 1;
    ResolveHoles(choice, course.holes, first, last);
    const ApplicableOptions applies = OptionsThatApply(choice);
    std::vector<std::string>& a = out.args;
    if (!local.dataDir.empty()) {
        a.insert(a.end(), {"--data", local.dataDir});
    }
    a.insert(a.end(), {"--language", local.language, "--course", std::to_string(course.number),
                       "--first-hole", std::to_string(first), "--last-hole", std::to_string(last), "--mode",
                       GameModeName(choice.mode), "--level", std::to_string(choice.level)});
    if (!players.empty()) {
        a.insert(a.end(), {"--players", Joined(players)});
    }
    if (!meSeated) {  // the player watches the match he set up
        const NameProblem problem = CheckName(local.playerName, local.language, lobby::kMaxObserverName);
        if (problem != NameProblem::kNone) {
            out.problem = problem;
            out.args.clear();
            return out;
        }
        a.insert(a.end(), {"--observers", local.playerName});
    }
    if (!computers.empty()) {
        a.insert(a.end(), {"--computer", Joined(computers)});
    }
    if (applies.stake && choice.stake > 0) {
        a.insert(a.end(), {"--stake", std::to_string(choice.stake)});
    }
    const std::pair<bool, const char*> flags[] = {
        {applies.awards && choice.nearAward, "--near"},
        {applies.awards && choice.longestAward, "--longest"},
        {applies.concede && choice.concede, "--give"},
        {applies.teamPlay && choice.teamPlay, "--team"},
        {choice.freeGame, "--free"},
        {choice.observers && choice.observerChat, "--observer-chat"},
        {!choice.observers, "--no-observers"},
        {local.windowed, "--windowed"},
    };
    for (const auto& [on, flag] : flags) {
        if (on) {
            a.push_back(flag);
        }
    }
    if (!friends.empty()) {
        a.insert(a.end(), {"--host", "--remote", Joined(friends)});
    }
    return out;
}

}  // namespace menu
