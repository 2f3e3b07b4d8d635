#include "game/physics/golfer/plan_trial.h"

#include <cmath>

#include "game/core/geometry.h"
#include "game/core/surface_kind.h"
#include "game/physics/club_table.h"
#include "game/physics/golfer/strokes_to_go.h"
#include "game/physics/shot_pipeline.h"
#include "game/physics/shot_ranges.h"

namespace physics {

namespace {

// A ball that met a tree lies among them: the next stroke is often blocked.
constexpr float kTreeCost = 0.2f;

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool MetTree(const ShotTrajectory& path) {
    for (int i = 0; i <= path.trajectoryCount && i < kTrajectoryCapacity; ++i) {
        if (path.points[i].objectHit) {
            return true;
        }
    }
    return false;
}

}  // namespace

ShotInput PlannedRecord(const ShotInput& turn, const ShotPlan& plan) {
    ShotInput shot = turn;
    shot.club = turn.lieClass == kLiePutting ? uint8_t{kClubPutter} : plan.club;
    if (shot.club >= kClubCount) {
        shot.club = kClubDriver;
    }
    shot.bite = plan.bite && BiteOffered(shot.club) ? 1 : 0;
    shot.swingKind = SwingKindOfClub(shot.club);
    shot.aimTarget = plan.aim;
    shot.powerShot = 0;
    return shot;
}

GaugeReadings LaunchPlan(const PlanRequest& request, const ShotPlan& plan, HandErrors errors,
                         core::Rand15& rand, ShotInput& shot) {
    shot = PlannedRecord(request.turn, plan);
    const int rate = GaugeRate(shot, request.gameLevel, plan.spin);
    const ClickTimes clicks = SwingClickTimes(plan.topMark, plan.impactMark, errors, rate);
    const SwingConditions swing{plan.spin, request.wind, request.gameLevel};
    return LaunchFromGauge(shot, SwingGauge(rate, clicks.topMs, clicks.endMs), swing, rand);
}

TrialOutcome PlayTrial(const PlanRequest& request, const ShotPlan& plan, HandErrors errors,
                       uint32_t launchSeed, ShotTrajectory& path) {
    TrialOutcome outcome;
    core::Rand15 rand;
    rand.Seed(launchSeed);
    ShotInput shot;
    const GaugeReadings readings = LaunchPlan(request, plan, errors, rand, shot);
    // A record every client would refuse (a value no swing makes) is never sent.
    if (!ShotValuesInRange(shot)) {
        return outcome;
    }
    const ShotFacts facts{request.gameLevel, request.par, request.strokes, request.pin, readings.impactError};
    uint16_t strokes = static_cast<uint16_t>(request.strokes);
    ShotRest rest;
    FlyAndPlace(request.world, facts, shot, path, strokes, &rest);
    Ground ground;
    if (!Finite(rest.pos) || !Finite(shot.ballPos) ||
        !GroundAt(request.world, shot.ballPos.x, shot.ballPos.z, &ground)) {
        return outcome;
    }
    outcome.valid = true;
    outcome.rest = rest.pos;
    outcome.reach = core::DistanceXZ(rest.pos, request.turn.ballPos);
    const float penalties = static_cast<float>(strokes - request.strokes);
    if (shot.finished && !shot.limitReached) {
        outcome.holed = true;
        outcome.strokes = penalties;
        return outcome;
    }
    outcome.strokes = penalties + StrokesToGo(core::DistanceXZ(shot.ballPos, request.pin), shot.surface) +
                      (MetTree(path) ? kTreeCost : 0.0f);
    return outcome;
}

}  // namespace physics
