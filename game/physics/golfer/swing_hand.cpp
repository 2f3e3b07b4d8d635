#include "game/physics/golfer/swing_hand.h"

#include <algorithm>
#include <cmath>

#include "game/physics/gauge.h"

namespace physics {

namespace {

// Four uniform draws summed: close to a normal spread, and never more than about 3.5 spreads off.
float BellDraw(core::Rand15& rand, float spread) {
    const float sum = rand.NextUnit() + rand.NextUnit() + rand.NextUnit() + rand.NextUnit();
    constexpr float kSpreadOfSum = 0.57735027f;  // sqrt(4 / 12)
    return (sum - 2.0f) / kSpreadOfSum * spread;
}

}  // namespace

HandErrors DrawHandErrors(const GolferHand& hand, core::Rand15& rand) {
    const bool slip = rand.NextUnit() < hand.slipChance;
    const float scale = slip ? hand.slipScale : 1.0f;
    HandErrors errors;
    errors.topMs = BellDraw(rand, hand.topSpreadMs * scale);
    errors.impactMs = BellDraw(rand, hand.impactSpreadMs * scale);
    return errors;
}

int GaugeUnitsMs(float units, int gaugeRate) {
    return static_cast<int>(std::lround(units * 1000.0f / static_cast<float>(std::max(gaugeRate, 1))));
}

ClickTimes SwingClickTimes(float topMark, float impactMark, HandErrors errors, int gaugeRate) {
    const int rate = std::max(gaugeRate, 1);
    const int fullScaleMs = kGaugeFullScale * 1000 / rate;
    const long meantTop = std::lround(static_cast<float>(GaugeUnitsMs(topMark, rate)) + errors.topMs);
    const long top = std::clamp<long>(meantTop, 1, fullScaleMs + 1);
    // The second click follows the marker where it really stopped.
    const long fall = std::lround(static_cast<float>(top) -
                                  static_cast<float>(GaugeUnitsMs(impactMark, rate)) + errors.impactMs);
    ClickTimes times;
    times.topMs = static_cast<uint32_t>(top);
    times.endMs = static_cast<uint32_t>(top + std::clamp<long>(fall, 0, top + 1));
    return times;
}

}  // namespace physics
