#pragma once
// The two lines that follow the local player's shot at the beginner's level (a practised hole is
// played at that level too): the power, how early or late the second click was and where that left
// the ball against the line, then the carry and the roll. They only tell; the shot is as it was.

#include "game/physics/shot_feedback.h"
#include "game/shell/launch/game_strings.h"
#include "game/shell/launch/launch_config.h"

namespace shell {

struct Client;

// A click within this many milliseconds of the impact mark, or a ball within this many yards of the
// line, is told as on time, on the line.
inline constexpr int kOnTimeMs = 10;
inline constexpr float kOnLineYards = 1.0f;

struct ShotLines {
    GameText power;  // "Power 92%, second click 40 ms late: 6 yd right of the line"
    GameText carry;  // "Carry 148 yd, roll 11 yd"
};

// The lines from the language's texts (code-page bytes, as the game keeps its texts).
ShotLines FormatShotLines(const ShotLineTexts& texts, const physics::ShotFeedback& feedback);

// Shows the lines when the local player's swing has just ended in a shot at the beginner's level.
void ShowShotLines(Client& client);

}  // namespace shell
