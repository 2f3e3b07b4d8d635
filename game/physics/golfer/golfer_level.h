#pragma once
// The three strengths of computer golfer. They know the game equally well and plan alike; they
// differ in their hands: how far each click of the swing lands from the moment it was meant for,
// and how often a swing goes badly wrong.

#include <cstdint>
#include <string_view>

namespace physics {

enum class GolferLevel : uint8_t { Rookie, Amateur, Pro };

struct GolferHand {
    float topSpreadMs = 0.0f;     // spread (one standard deviation) of the click that fixes the power
    float impactSpreadMs = 0.0f;  // spread of the click at the impact mark
    float slipChance = 0.0f;      // chance that a swing goes badly wrong (0..1)
    float slipScale = 1.0f;       // how many times wider both spreads are in such a swing
};

const GolferHand& HandOf(GolferLevel level);

// "rookie", "amateur" or "pro"; "1" (the automation switch's older form) is the amateur. False
// for anything else, with level unchanged.
bool GolferLevelFromName(std::string_view name, GolferLevel& level);
const char* GolferLevelName(GolferLevel level);

}  // namespace physics
