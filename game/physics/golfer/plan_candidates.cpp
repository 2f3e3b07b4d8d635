#include "game/physics/golfer/plan_candidates.h"

#include <algorithm>
#include <cmath>

#include "game/core/geometry.h"
#include "game/physics/club_table.h"
#include "game/physics/golfer/safe_shot.h"

namespace physics {

namespace {

constexpr float kDegree = 3.1415927f / 180.0f;
constexpr float kShotAngles[] = {0.0f, 3.0f, -3.0f, 6.0f, -6.0f, 10.0f, -10.0f, 15.0f, -15.0f};
constexpr float kPuttAngles[] = {0.0f, 1.5f, -1.5f, 3.0f, -3.0f, 5.0f, -5.0f, 8.0f, -8.0f, 12.0f, -12.0f};
// Two lines closer than this are one.
constexpr float kSameLineDegrees = 2.0f;
constexpr int kGoSwings = 3;
constexpr int kLayUpSwings = 3;
constexpr float kLayUpShortest = 0.3f;  // of the distance to the pin
constexpr float kLayUpMargin = 20.0f;   // yards short of the pin at least
// Along the way from the softest putt that reaches the cup to the one that rolls well past.
constexpr float kPuttSteps[] = {-0.15f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.1f};
constexpr float kAimTries[] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
constexpr float kShortestAim = 1.0f;  // yards
constexpr float kRefineTurnDegrees = 1.5f;
constexpr float kRefineTopMark = 2.0f;
constexpr float kRefinePuttSpeed = 0.015f;

// The speed fraction a short club keeps when stopped at topMark.
float SpeedFraction(int club, float topMark) {
    return 1.0f - ClubRow(club).powerLoss * (kGaugeTopMark - topMark);
}

void TurnAim(const PlanRequest& request, ShotPlan plan, float degrees, std::vector<ShotPlan>& out) {
    const Vec3 ball = request.turn.ballPos;
    const Vec3 line = FlatDirection(ball, plan.aim);
    const float yards = core::DistanceXZ(ball, plan.aim);
    if (AimAlong(request.world, ball, platform::TurnAboutVertical(line, degrees * kDegree), yards,
                 plan.aim)) {
        out.push_back(plan);
    }
}

bool ShortSwing(const ShotPlan& plan) {
    return plan.club >= kClubPitchingWedge && plan.topMark < kGaugeTopMark;
}

}  // namespace

Vec3 FlatDirection(Vec3 from, Vec3 to) {
    const Vec3 d = platform::Normalize({to.x - from.x, 0.0f, to.z - from.z});
    return std::isfinite(d.x) && std::isfinite(d.z) ? d : Vec3{0.0f, 0.0f, 1.0f};
}

bool AimAlong(const ShotWorld& world, Vec3 ball, Vec3 direction, float yards, Vec3& aim) {
    const float length = std::max(yards, kShortestAim);
    for (float part : kAimTries) {
        const Vec3 at = ball + direction * (length * part);
        Ground ground;
        if (GroundAt(world, at.x, at.z, &ground)) {
            aim = ground.point;
            return true;
        }
    }
    return false;
}

std::vector<uint8_t> ClubsToTry(uint8_t lieClass) {
    if (lieClass == kLiePutting) {
        return {kClubPutter};
    }
    std::vector<uint8_t> clubs;
    for (int club = lieClass == kLieTeed ? kClubDriver : kClubWood3; club <= kClubSandWedge; ++club) {
        clubs.push_back(static_cast<uint8_t>(club));
    }
    return clubs;
}

std::vector<PlanSwing> ChooseSwings(std::vector<PlanSwing> swings, float pinYards) {
    std::vector<PlanSwing> chosen;
    std::sort(swings.begin(), swings.end(), [pinYards](const PlanSwing& a, const PlanSwing& b) {
        return std::fabs(a.reach - pinYards) < std::fabs(b.reach - pinYards);
    });
    std::vector<PlanSwing> layUps;
    for (size_t i = 0; i < swings.size(); ++i) {
        if (static_cast<int>(i) < kGoSwings) {
            chosen.push_back(swings[i]);
        } else if (swings[i].reach >= kLayUpShortest * pinYards &&
                   swings[i].reach <= pinYards - kLayUpMargin) {
            layUps.push_back(swings[i]);
        }
    }
    std::sort(layUps.begin(), layUps.end(),
              [](const PlanSwing& a, const PlanSwing& b) { return a.reach > b.reach; });
    if (static_cast<int>(layUps.size()) <= kLayUpSwings) {
        chosen.insert(chosen.end(), layUps.begin(), layUps.end());
        return chosen;
    }
    // The longest lay-up, the shortest and one between.
    const size_t last = layUps.size() - 1;
    for (size_t pick : {size_t{0}, last / 2, last}) {
        chosen.push_back(layUps[pick]);
    }
    return chosen;
}

std::vector<Vec3> AimDirections(const PlanRequest& request, bool putting) {
    const Vec3 ball = request.turn.ballPos;
    std::vector<Vec3> lines{FlatDirection(ball, request.pin)};
    const Vec3 firstAim = FlatDirection(ball, request.turn.aimTarget);
    if (!putting && core::Dot(firstAim, lines[0]) < std::cos(kSameLineDegrees * kDegree)) {
        lines.push_back(firstAim);
    }
    std::vector<Vec3> directions;
    for (const Vec3& line : lines) {
        if (putting) {
            for (float degrees : kPuttAngles) {
                directions.push_back(platform::TurnAboutVertical(line, degrees * kDegree));
            }
        } else {
            for (float degrees : kShotAngles) {
                directions.push_back(platform::TurnAboutVertical(line, degrees * kDegree));
            }
        }
    }
    return directions;
}

std::vector<float> PuttTopMarks(float reachesCup, float rollsPast) {
    std::vector<float> marks;
    for (float step : kPuttSteps) {
        marks.push_back(std::clamp(reachesCup + step * (rollsPast - reachesCup),
                                   TopMarkForSpeed(kClubPutter, 0.0f), kGaugeTopMark));
    }
    return marks;
}

std::vector<ShotPlan> RefinedPlans(const PlanRequest& request, const ShotPlan& plan, bool best) {
    std::vector<ShotPlan> out;
    const bool putt = plan.club == kClubPutter;
    if (!putt && request.spinAllowed) {
        for (uint8_t back : {uint8_t{0}, uint8_t{4}}) {
            ShotPlan spun = plan;
            spun.spin.backspin = back;
            out.push_back(spun);
        }
        for (uint8_t side : {uint8_t{0}, uint8_t{4}}) {
            ShotPlan spun = plan;
            spun.spin.sidespin = side;
            out.push_back(spun);
        }
        if (BiteOffered(plan.club) && !plan.bite) {
            ShotPlan bitten = plan;
            bitten.bite = true;
            out.push_back(bitten);
        }
    }
    if (!best) {
        return out;
    }
    const float turn = putt ? kRefineTurnDegrees / 2.0f : kRefineTurnDegrees;
    TurnAim(request, plan, turn, out);
    TurnAim(request, plan, -turn, out);
    if (ShortSwing(plan)) {
        for (float sign : {1.0f, -1.0f}) {
            ShotPlan harder = plan;
            harder.topMark = putt ? TopMarkForSpeed(plan.club, SpeedFraction(plan.club, plan.topMark) *
                                                                   (1.0f + sign * kRefinePuttSpeed))
                                  : std::min(plan.topMark + sign * kRefineTopMark, kGaugeTopMark);
            out.push_back(harder);
        }
    }
    return out;
}

}  // namespace physics
