#include "game/physics/golfer/golfer_level.h"

namespace physics {

namespace {

struct LevelRow {
    GolferLevel level;
    const char* name;
    GolferHand hand;
};

// Spreads chosen by playing whole rounds (scripts/bench-golfers.sh) at the hardest game level.
const LevelRow kLevels[] = {
    {GolferLevel::Rookie, "rookie", {42.0f, 28.0f, 0.04f, 2.0f}},
    {GolferLevel::Amateur, "amateur", {30.0f, 20.0f, 0.03f, 2.5f}},
    {GolferLevel::Pro, "pro", {15.0f, 10.0f, 0.0f, 1.0f}},
};

const LevelRow& RowOf(GolferLevel level) {
    for (const LevelRow& row : kLevels) {
        if (row.level == level) {
            return row;
        }
    }
    return kLevels[1];
}

}  // namespace

const GolferHand& HandOf(GolferLevel level) {
    return RowOf(level).hand;
}

bool GolferLevelFromName(std::string_view name, GolferLevel& level) {
    if (name == "1") {
        level = GolferLevel::Amateur;
        return true;
    }
    for (const LevelRow& row : kLevels) {
        if (name == row.name) {
            level = row.level;
            return true;
        }
    }
    return false;
}

const char* GolferLevelName(GolferLevel level) {
    return RowOf(level).name;
}

}  // namespace physics
