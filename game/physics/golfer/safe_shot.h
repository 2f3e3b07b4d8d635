#pragma once
// The plan of last resort, when no candidate shot could be judged: a short, gentle wedge toward the
// nearest fairway ahead (or toward the pin when there is none), or a putt at the pin on the green.

#include "game/physics/golfer/shot_plan.h"

namespace physics {

ShotPlan SafeShot(const PlanRequest& request);

// The gauge mark at which a wedge or the putter, stopped early, flies about this fraction of its
// full-power speed.
float TopMarkForSpeed(int club, float speedFraction);

}  // namespace physics
