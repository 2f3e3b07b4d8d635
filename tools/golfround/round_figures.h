#pragma once
// What golfround counts over the rounds of one golfer on one course, and the table row it prints.

#include <string>
#include <vector>

namespace golfround {

// One hole as it was played.
struct HoleFigures {
    int par = 4;
    int strokes = 0;
    bool fairwayChance = false;  // a par 4 or 5: the drive should find the fairway
    bool fairwayHit = false;
    bool greenInRegulation = false;  // on the green (or holed) in par - 2 strokes or fewer
    int putts = 0;
    int penalties = 0;
    bool atLimit = false;  // ended by the stroke limit
};

struct RoundFigures {
    std::vector<HoleFigures> holes;
    std::vector<double> planMs;  // processor time the planner took for each shot

    int Strokes() const;
    int Par() const;
};

// "level course rounds avg+par fairways gir putts/hole penalties/round limit-holes plan median p95"
std::string TableHeader();
std::string TableRow(const std::string& level, int course, const std::vector<RoundFigures>& rounds);

}  // namespace golfround
