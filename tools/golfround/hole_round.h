#pragma once
// One hole played by a computer golfer alone, headless: the hole loaded as the game loads it, then
// turn after turn the match driver's step (pin, lie, wind), the turn's preparation, the golfer's
// plan, his swing with his hand's errors, the flight and the shot's end, all with the game's own
// functions.

#include <memory>
#include <string>
#include <vector>

#include "game/core/fnx_model.h"
#include "game/core/random.h"
#include "game/course/hole_state.h"
#include "game/physics/golfer/golfer_level.h"
#include "game/physics/shot_world.h"
#include "game/present/display.h"
#include "game/shell/launch/launch_config.h"
#include "tools/golfround/round_figures.h"

namespace golfround {

struct PlayableHole {
    int number = 0;
    course::HoleState hole;
    shell::HoleSettings settings;
    std::unique_ptr<core::FnxModel> seated;     // the model as prepared
    std::unique_ptr<core::FnxModel> collision;  // its objects turned to each turn's line of play
    course::TexelOpacity opacity;
};

// The game directory must be the current directory.
bool LoadPlayableHole(present::Display& display, int course, int number, PlayableHole& out,
                      std::string& error);
void ReleasePlayableHole(PlayableHole& hole);

struct Golfer {
    physics::GolferLevel level = physics::GolferLevel::Amateur;
    physics::GolferHand hand = physics::HandOf(physics::GolferLevel::Amateur);  // the level's, or one tried
    int gameLevel = 0;
    core::Rand15 swings;     // his hand's errors
    core::Rand15 thoughts;   // what he imagines while he plans
    core::Rand15 game;       // the match driver's and the launch's draws
    bool tellShots = false;  // every shot on standard error
};

// planMs receives the processor milliseconds each of his plans took.
HoleFigures PlayHole(PlayableHole& hole, Golfer& golfer, std::vector<double>& planMs);

}  // namespace golfround
