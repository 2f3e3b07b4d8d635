#pragma once
// What the list of past rounds says about each: the player's own score against par, and the best
// round on each course.

#include <string>
#include <vector>

#include "lobby/course_list.h"
#include "lobby/menu/round_record.h"

namespace menu {

// The par of each hole the round played, from the first (0 where the course no longer has it).
std::vector<int> ParsOf(const RoundRecord& round, const std::vector<lobby::CourseSummary>& courses);

struct RoundScore {
    bool played = false;  // this machine's player had a seat and his strokes came
    int strokes = 0;      // over the holes scored
    int overPar = 0;
};
RoundScore ScoreOf(const RoundRecord& round, const std::vector<int>& pars);

// "+3", "-2", "E" (even).
std::string OverParText(int overPar);

struct BestRound {
    int course = 0;
    std::string courseName;
    size_t round = 0;  // index in the history
    RoundScore score;
};
// Per course (in the order courses were first played), the completed round of this player with the
// lowest score against par among his rounds of the most holes there; the earlier one on a tie.
std::vector<BestRound> BestPerCourse(const std::vector<RoundRecord>& history,
                                     const std::vector<lobby::CourseSummary>& courses);

}  // namespace menu
