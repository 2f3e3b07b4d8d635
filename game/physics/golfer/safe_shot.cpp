#include "game/physics/golfer/safe_shot.h"

#include <algorithm>
#include <cmath>

#include "game/core/surface_kind.h"
#include "game/physics/club_table.h"
#include "game/physics/golfer/plan_candidates.h"

namespace physics {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kLowestTopMark = 5.0f;
constexpr float kSafeYards[] = {25.0f, 40.0f, 60.0f};
constexpr int kSafeAngles = 13;  // every 15 degrees across the half circle ahead
constexpr float kSafeAngleStep = kPi / 12.0f;
constexpr float kFallbackYards = 30.0f;

// The first fairway point ahead, nearest distance and straightest line first.
bool FairwayAhead(const PlanRequest& request, Vec3 ahead, Vec3& point, float& yards) {
    const Vec3 ball = request.turn.ballPos;
    for (float distance : kSafeYards) {
        for (int i = 0; i < kSafeAngles; ++i) {
            const float turn = static_cast<float>((i + 1) / 2) * kSafeAngleStep * (i % 2 == 0 ? 1.0f : -1.0f);
            const Vec3 at = ball + platform::TurnAboutVertical(ahead, turn) * distance;
            Ground ground;
            if (GroundAt(request.world, at.x, at.z, &ground) && ground.kind == core::kSurfaceFairway) {
                point = ground.point;
                yards = distance;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

float TopMarkForSpeed(int club, float speedFraction) {
    const float powerError = (1.0f - std::clamp(speedFraction, 0.0f, 1.0f)) / ClubRow(club).powerLoss;
    return std::max(kGaugeTopMark - powerError, kLowestTopMark);
}

ShotPlan SafeShot(const PlanRequest& request) {
    ShotPlan plan;
    plan.safeShot = true;
    const Vec3 ball = request.turn.ballPos;
    const Vec3 ahead = FlatDirection(ball, request.pin);
    if (request.turn.lieClass == kLiePutting) {
        plan.club = kClubPutter;
        plan.aim = request.pin;
        plan.topMark = TopMarkForSpeed(kClubPutter, 0.3f);
        return plan;
    }
    float yards = kFallbackYards;
    plan.aim = ball + ahead * yards;
    Ground ground;
    if (!FairwayAhead(request, ahead, plan.aim, yards) &&
        GroundAt(request.world, plan.aim.x, plan.aim.z, &ground)) {
        plan.aim = ground.point;
    }
    // A wedge's carry grows about with the square of its speed.
    plan.club = kClubSandWedge;
    const float full = ClubRow(kClubSandWedge).carry;
    plan.topMark = TopMarkForSpeed(kClubSandWedge, std::sqrt(std::min(yards / full, 1.0f)));
    return plan;
}

}  // namespace physics
