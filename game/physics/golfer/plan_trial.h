#pragma once
// One imagined stroke: the plan swung with given hand errors through the game's own shot pipeline
// (gauge rate, launch, flight, bounce, roll, drop), and what the golfer thinks of where it ends.

#include <cstdint>

#include "game/physics/ball_state.h"
#include "game/physics/golfer/shot_plan.h"
#include "game/physics/golfer/swing_hand.h"

namespace physics {

struct TrialOutcome {
    bool valid = false;  // false: the simulation gave no number or no ground; the candidate is dropped
    Vec3 rest;           // where the ball came to rest, before any drop
    float reach = 0.0f;  // yards from the ball to that place
    bool holed = false;
    float strokes = 0.0f;  // penalty strokes plus the strokes still to play
};

// The plan swung with these errors: shot becomes the launched record (gauge rate, clicks, launch),
// ready to be flown. rand gives the launch's own draws (a mis-hit's push, the side an iron curves to).
GaugeReadings LaunchPlan(const PlanRequest& request, const ShotPlan& plan, HandErrors errors,
                         core::Rand15& rand, ShotInput& shot);

// launchSeed seeds the launch's own draws (a mis-hit's push, the side an iron curves to). path is
// scratch space for the ball's path.
TrialOutcome PlayTrial(const PlanRequest& request, const ShotPlan& plan, HandErrors errors,
                       uint32_t launchSeed, ShotTrajectory& path);

}  // namespace physics
