#pragma once
// The built-in player (BRIGHTLEA_AUTOPLAY): a computer golfer plays the local player's turns. It
// plans each shot by trying candidates in the shot simulation, a few dozen simulations a frame,
// then takes its time as a person would and plays the plan through the same controls a player
// clicks: the club menu, the spin and bite buttons, an aim click and the two clicks of the gauge,
// each click off by its hand's error. It never changes the match state itself.

namespace shell {

struct Client;

// Simulated shots the planner runs per frame: a few milliseconds.
inline constexpr int kPlanSimulationsPerFrame = 40;

// Every frame of Playing and Swing.
void RunAutoplay(Client& client);

// The built-in player is still planning the local turn: the frame loop runs the next frame at once.
bool AutoplayPlanning(const Client& client);

}  // namespace shell
