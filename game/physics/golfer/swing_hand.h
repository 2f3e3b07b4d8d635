#pragma once
// A golfer's hand on the two-click gauge: what it means to do (stop the rise at a mark, then click
// as the falling marker passes another), how far off each click lands, and the click times that
// follow for a gauge of a given rate. The built-in player clicks at exactly these times, and the
// planner and the round tool play the same times through the shot pipeline.

#include <cstdint>

#include "game/core/random.h"
#include "game/physics/golfer/golfer_level.h"

namespace physics {

// Milliseconds each click lands after (positive) or before the moment it was meant for.
struct HandErrors {
    float topMs = 0.0f;
    float impactMs = 0.0f;
};

// One swing's errors drawn from the hand's spreads (roughly bell-shaped, and now and then a slip).
HandErrors DrawHandErrors(const GolferHand& hand, core::Rand15& rand);

// The clicks after the gauge started, in clock milliseconds.
struct ClickTimes {
    uint32_t topMs = 1;  // the first click: the rise stops
    uint32_t endMs = 2;  // the second click: the shot goes off
};

// The hand means to stop the rise at topMark and then to click when the falling marker passes
// impactMark (gauge units), on a gauge of gaugeRate units per second. A first click later than the
// top of the scale comes when the rise stops by itself, a second one below 0 when the shot goes off
// by itself, as the gauge does it.
ClickTimes SwingClickTimes(float topMark, float impactMark, HandErrors errors, int gaugeRate);

// Milliseconds the gauge marker takes for this many units at gaugeRate units per second.
int GaugeUnitsMs(float units, int gaugeRate);

}  // namespace physics
