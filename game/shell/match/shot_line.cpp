#include "game/shell/match/shot_line.h"

#include <cmath>
#include <cstdlib>

#include "game/shell/client.h"
#include "game/shell/match/match_lines.h"

namespace shell {

namespace {

// The order of the texts in "ShotLine.ini".
enum ShotLineText { kPowerLine, kCarryLine, kEarly, kLate, kOnTime, kLeft, kRight, kOnLine };

constexpr int kBeginnerLevel = 2;

int Yards(float yards) {
    return static_cast<int>(std::lround(std::fabs(yards)));
}

}  // namespace

ShotLines FormatShotLines(const ShotLineTexts& t, const physics::ShotFeedback& f) {
    const bool onTime = std::abs(f.clickMs) < kOnTimeMs;
    const GameText timing =
        onTime ? ReplacePlaceholder(t.text[kOnTime], "{ms}", 0)
               : ReplacePlaceholder(t.text[f.clickMs > 0 ? kLate : kEarly], "{ms}", std::abs(f.clickMs));
    const bool onLine = std::fabs(f.offLine) < kOnLineYards;
    const GameText side = ReplacePlaceholder(t.text[onLine          ? kOnLine
                                                    : f.offLine > 0 ? kRight
                                                                    : kLeft],
                                             "{yards}", Yards(f.offLine));
    ShotLines lines;
    const GameText power = ReplacePlaceholder(t.text[kPowerLine], "{power}", f.powerPercent);
    const GameText timed = ReplacePlaceholder(power.text, "{timing}", timing.text);
    lines.power = ReplacePlaceholder(timed.text, "{side}", side.text);
    const GameText carry = ReplacePlaceholder(t.text[kCarryLine], "{carry}", Yards(f.carry));
    lines.carry = ReplacePlaceholder(carry.text, "{roll}", Yards(f.roll));
    return lines;
}

void ShowShotLines(Client& client) {
    const bool fresh = client.swing.readingsFresh;
    client.swing.readingsFresh = false;
    if (!fresh || !client.config.shotLine.loaded || client.match.options.gameLevel != kBeginnerLevel) {
        return;
    }
    const physics::ShotFeedback feedback = physics::DescribeShot(
        client.swing.readings, client.swing.gauge.gaugeRate, client.match.shot, client.replay.trajectory);
    const ShotLines lines = FormatShotLines(client.config.shotLine, feedback);
    ShowSystemLine(client, lines.power.text);
    ShowSystemLine(client, lines.carry.text);
}

}  // namespace shell
