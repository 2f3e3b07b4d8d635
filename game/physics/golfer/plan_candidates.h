#pragma once
// The shots a golfer considers: the clubs he may take from this lie, the swings he knows the
// length of, the lines he may aim along, and the small changes he tries on his best few plans.

#include <cstdint>
#include <vector>

#include "game/physics/golfer/shot_plan.h"

namespace physics {

// A club swung to a mark, and how far it took the ball when swung perfectly along the line.
struct PlanSwing {
    uint8_t club = 0;
    float topMark = kGaugeTopMark;
    float reach = 0.0f;
};

// The unit vector from one point toward another across the ground; straight down the z axis for
// two points above each other.
Vec3 FlatDirection(Vec3 from, Vec3 to);

// A point on the ground yards along direction from the ball, or nearer when there is no ground
// there; false when none of the tries finds ground.
bool AimAlong(const ShotWorld& world, Vec3 ball, Vec3 direction, float yards, Vec3& aim);

// Every club but the putter; the driver only off a tee peg. On the green only the putter.
std::vector<uint8_t> ClubsToTry(uint8_t lieClass);

// The swings worth trying for a pin this far away: the three that go nearest the distance, and up
// to three shorter ones that lay up between a third of the way and 20 yards short.
std::vector<PlanSwing> ChooseSwings(std::vector<PlanSwing> swings, float pinYards);

// The lines of play: toward the pin and toward the turn's first aim (the hole's lay-up point on
// long holes), each turned by a spread of angles; for a putt finer angles around the pin.
std::vector<Vec3> AimDirections(const PlanRequest& request, bool putting);

// The putts tried: from a little softer than the softest that reaches the cup (holed or not) to a
// little firmer than the one that rolls well past it, both swung perfectly.
std::vector<float> PuttTopMarks(float reachesCup, float rollsPast);

// Variants of a promising plan: other spin and bite (when the game offers them) and, for the best
// plan, the aim turned a little and a short swing a little harder or softer.
std::vector<ShotPlan> RefinedPlans(const PlanRequest& request, const ShotPlan& plan, bool best);

}  // namespace physics
