#pragma once
// A computer golfer's plan for one stroke, and what he plans it from. The plan holds only what a
// player sets through the controls: the club, the aim, the spin and bite buttons and where he means
// to click on the gauge.

#include <cstdint>

#include "game/physics/gauge.h"
#include "game/physics/golfer/golfer_level.h"
#include "game/physics/shot_input.h"
#include "game/physics/shot_world.h"
#include "game/physics/wind.h"

namespace physics {

struct ShotPlan {
    uint8_t club = 0;
    Vec3 aim;                             // a point on the ground
    float topMark = kGaugeTopMark;        // where the first click means to stop the rise
    float impactMark = kGaugeImpactMark;  // where the second click means to catch the falling marker
    SpinChoice spin;
    bool bite = false;
    float expectedStrokes = 0.0f;  // penalties of this stroke plus the strokes to go after it, on average
    bool safeShot = false;         // no candidate could be judged: a short shot toward the fairway
};

struct PlanRequest {
    ShotWorld world;  // the hole as the ball meets it this turn
    ShotInput turn;   // the turn's record as prepared: ball, surface, lie class, slope, first aim
    Vec3 pin;
    Wind wind;
    int par = 4;
    int strokes = 1;  // the shooter's strokes on the hole, this one included
    int gameLevel = 0;
    bool spinAllowed = true;  // a free game offers neither spin nor bite
    GolferHand hand;
    uint32_t seed = 1;  // the golfer's own draws for the swings he imagines
};

// The record the controls make of the turn's record for this plan: its club (the putter on the
// green), aim and bite. No power shot.
ShotInput PlannedRecord(const ShotInput& turn, const ShotPlan& plan);

}  // namespace physics
