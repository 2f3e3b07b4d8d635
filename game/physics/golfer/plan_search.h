#pragma once
// The computer golfer's search for a plan: he tries his candidate shots in his head, each swung a
// few times with his own hand's errors through the game's shot pipeline, and keeps the plan whose
// strokes to go, penalties included, are fewest on average, a shot whose outcomes spread widely
// counting a little worse than one as good on average that seldom goes wrong. The search runs in steps of a
// given number of simulated shots, so that a frame loop can spread it over frames.
//
//   probe   every club swung perfectly along the line: how far each goes (putts: the speed)
//   broad   the likely swings along a fan of lines, each swung 4 times
//   refine  the best few with other spin, bite, aim and power, each swung 12 times
//
// The search holds a pointer to the hole (request.world): it must stay loaded until the search is
// done or abandoned.

#include <cstdint>
#include <vector>

#include "game/physics/ball_state.h"
#include "game/physics/golfer/plan_candidates.h"
#include "game/physics/golfer/shot_plan.h"
#include "game/physics/golfer/swing_hand.h"

namespace physics {

inline constexpr int kPlanSamples = 12;
inline constexpr int kBroadSamples = 4;

struct PlanCandidate {
    ShotPlan plan;
    float total = 0.0f;    // the strokes of every sample so far, summed
    float squares = 0.0f;  // and their squares
    float reach = 0.0f;    // the probe: how far the perfect swing went
    int samples = 0;
    bool dropped = false;
};

enum class PlanStage : uint8_t { Probe, Broad, Refine, Done };

struct PlanSearch {
    PlanRequest request;
    PlanStage stage = PlanStage::Done;
    HandErrors errors[kPlanSamples];  // the same imagined swings for every candidate
    uint32_t launchSeeds[kPlanSamples] = {};
    std::vector<PlanCandidate> candidates;
    int stageSamples = 1;  // each candidate of the stage gets this many
    size_t cursor = 0;
    int simulations = 0;  // shots simulated so far
    ShotPlan result;
    ShotTrajectory path;  // scratch for the simulations
};

void StartPlanSearch(PlanSearch& search, const PlanRequest& request);
// Runs about this many more simulations (a stage change may add a few); true once the plan is in
// search.result.
bool ContinuePlanSearch(PlanSearch& search, int simulations);
// The whole search at once.
ShotPlan PlanShot(const PlanRequest& request);

}  // namespace physics
