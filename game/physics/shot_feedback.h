#pragma once
// What a swing did, in the figures a learning player can act on: the power he gave, how early or
// late his second click was, how far off the line the ball finished, and how far it carried and
// rolled. Read from the gauge and the flown path; it changes nothing about the shot.

#include "game/physics/ball_state.h"
#include "game/physics/gauge.h"
#include "game/physics/shot_input.h"

namespace physics {

struct ShotFeedback {
    int powerPercent = 0;  // the first click against the top mark (full power)
    int clickMs = 0;       // the second click against the impact mark: positive late, negative early
    float offLine = 0.0f;  // yards the ball finished off the line to the aim point: positive right
    float carry = 0.0f;    // yards flown before the first bounce (0 for a putt)
    float roll = 0.0f;     // yards from the first bounce (or the start of a putt) to where it stopped
};

// readings and gaugeRate are the swing's; shot is the launched record (its start and aim); path the
// flown path, which must hold at least its start point.
ShotFeedback DescribeShot(const GaugeReadings& readings, int gaugeRate, const ShotInput& shot,
                          const ShotTrajectory& path);

}  // namespace physics
