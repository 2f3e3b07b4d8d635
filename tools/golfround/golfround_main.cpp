// golfround: a computer golfer plays whole rounds of a course alone, headless, and the tool prints
// one row of figures: strokes against par, fairways, greens in regulation, putts, penalties, holes
// at the stroke limit and the planner's processor time per shot.
//
//   golfround build/gamedata --course 1 --level pro --rounds 10

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/game_paths.h"
#include "game/physics/golfer/golfer_level.h"
#include "game/present/display.h"
#include "tools/golfround/hole_round.h"
#include "tools/golfround/round_figures.h"

namespace {

constexpr const char* kUsage =
    "usage: golfround GAME_DIRECTORY --course N --level rookie|amateur|pro [--rounds R] [--seed S]\n"
    "                 [--game-level 0|1|2] [--hand TOP,IMPACT,SLIP,SCALE] [--header] [--shots]\n"
    "Plays R rounds (default 10) of every hole of the course with a computer golfer of that level,\n"
    "at game level 0 (the hardest) unless --game-level says otherwise, and prints one row: rounds,\n"
    "average strokes and against par, fairways hit on par 4s and 5s, greens in regulation, putts\n"
    "per hole, penalty strokes per round, holes ended at the stroke limit, and the planner's\n"
    "processor time per shot (median and 95th percentile, ms). --header prints the column names first;\n"
    "each round's score goes to standard error, and with --shots every shot. --hand tries other\n"
    "spreads: the clicks' spreads in ms, the chance of a slip and how much wider a slip is.\n";

struct Options {
    std::string gameDir;
    int course = 1;
    std::string level;
    int rounds = 10;
    unsigned seed = 1;
    int gameLevel = 0;
    bool header = false;
    bool shots = false;
    bool handGiven = false;
    physics::GolferHand hand;  // --hand: spreads to try instead of the level's
};

bool ParseHand(const char* text, physics::GolferHand& hand) {
    return std::sscanf(text, "%f,%f,%f,%f", &hand.topSpreadMs, &hand.impactSpreadMs, &hand.slipChance,
                       &hand.slipScale) == 4 &&
           hand.topSpreadMs >= 0.0f && hand.impactSpreadMs >= 0.0f && hand.slipChance >= 0.0f &&
           hand.slipChance <= 1.0f && hand.slipScale >= 1.0f;
}

bool ParseNumber(const char* text, int low, int high, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || v < low || v > high) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool Parse(int argc, char** argv, Options& o) {
    if (argc < 2) {
        return false;
    }
    o.gameDir = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--header" || arg == "--shots") {
            (arg == "--header" ? o.header : o.shots) = true;
            continue;
        }
        if (i + 1 >= argc) {
            return false;
        }
        const char* value = argv[++i];
        int seed = 0;
        bool ok = true;
        if (arg == "--course") {
            ok = ParseNumber(value, 1, 99, o.course);
        } else if (arg == "--level") {
            o.level = value;
        } else if (arg == "--rounds") {
            ok = ParseNumber(value, 1, 100000, o.rounds);
        } else if (arg == "--hand") {
            ok = o.handGiven = ParseHand(value, o.hand);
        } else if (arg == "--game-level") {
            ok = ParseNumber(value, 0, 2, o.gameLevel);
        } else if (arg == "--seed") {
            ok = ParseNumber(value, 0, 1 << 30, seed);
            o.seed = static_cast<unsigned>(seed);
        } else {
            ok = false;
        }
        if (!ok) {
            return false;
        }
    }
    physics::GolferLevel level;
    return physics::GolferLevelFromName(o.level, level) && o.level != "1";
}

// The course's holes in play order: Map/Club_NN/Hole_MM folders from 1 up.
std::vector<int> CourseHoles(int course) {
    std::vector<int> holes;
    for (int hole = 1; hole <= 18; ++hole) {
        if (std::filesystem::exists(core::HoleFilePath(course, hole, "Hole.ini").text)) {
            holes.push_back(hole);
        }
    }
    return holes;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!Parse(argc, argv, o)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::error_code ec;
    std::filesystem::current_path(o.gameDir, ec);  // the game's paths are relative to its directory
    if (ec) {
        std::fprintf(stderr, "golfround: no game directory %s\n", o.gameDir.c_str());
        return 1;
    }
    present::Display display;
    if (present::InitDisplay(display, nullptr, 0) != 0) {
        std::fprintf(stderr, "golfround: cannot make the display\n");
        return 1;
    }
    const std::vector<int> numbers = CourseHoles(o.course);
    if (numbers.empty()) {
        std::fprintf(stderr, "golfround: course %d has no holes in %s\n", o.course, o.gameDir.c_str());
        present::ReleaseDisplay(display);
        return 1;
    }
    golfround::Golfer golfer;
    physics::GolferLevelFromName(o.level, golfer.level);
    golfer.gameLevel = o.gameLevel;
    golfer.tellShots = o.shots;
    golfer.hand = o.handGiven ? o.hand : physics::HandOf(golfer.level);
    golfer.swings.Seed(o.seed * 3 + 1);
    golfer.thoughts.Seed(o.seed * 5 + 2);
    golfer.game.Seed(o.seed * 7 + 3);
    // Hole by hole, every round's play of it: one hole is loaded at a time.
    std::vector<golfround::RoundFigures> rounds(static_cast<size_t>(o.rounds));
    for (int number : numbers) {
        golfround::PlayableHole hole;
        std::string error;
        if (!golfround::LoadPlayableHole(display, o.course, number, hole, error)) {
            std::fprintf(stderr, "golfround: hole %d: %s\n", number, error.c_str());
            present::ReleaseDisplay(display);
            return 1;
        }
        for (golfround::RoundFigures& round : rounds) {
            round.holes.push_back(golfround::PlayHole(hole, golfer, round.planMs));
        }
        golfround::ReleasePlayableHole(hole);
    }
    for (size_t r = 0; r < rounds.size(); ++r) {
        std::fprintf(stderr, "golfround: %s, course %d, round %zu: %d (%+d)\n", o.level.c_str(), o.course,
                     r + 1, rounds[r].Strokes(), rounds[r].Strokes() - rounds[r].Par());
    }
    if (o.header) {
        std::printf("%s\n", golfround::TableHeader().c_str());
    }
    std::printf("%s\n", golfround::TableRow(o.level, o.course, rounds).c_str());
    present::ReleaseDisplay(display);
    return 0;
}
