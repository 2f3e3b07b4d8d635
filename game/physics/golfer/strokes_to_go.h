#pragma once
// What a golfer reckons a place on the hole is worth: the strokes he expects to need from there to
// hole out, by the distance to the pin and the ground the next stroke is played from. Good golfers
// keep such a table in their heads; the planner compares the places its candidate shots end at by it.

#include <cstdint>

namespace physics {

// Strokes still to play from a ball pinYards from the pin on ground of this surface kind (after any
// drop). Deep rough and a buried ball are counted by how often the lie draws them.
float StrokesToGo(float pinYards, uint8_t surface);

}  // namespace physics
