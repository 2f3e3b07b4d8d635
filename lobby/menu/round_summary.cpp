#include "lobby/menu/round_summary.h"

#include <algorithm>

namespace menu {

std::vector<int> ParsOf(const RoundRecord& round, const std::vector<lobby::CourseSummary>& courses) {
    std::vector<int> pars;
    const auto course = std::find_if(courses.begin(), courses.end(),
                                     [&](const lobby::CourseSummary& c) { return c.number == round.course; });
    for (int hole = round.firstHole; hole <= round.lastHole && pars.size() < 99; ++hole) {
        int par = 0;
        if (course != courses.end()) {
            for (const lobby::HoleSummary& h : course->holeList) {
                par = h.number == hole ? h.par : par;
            }
        }
        pars.push_back(par);
    }
    return pars;
}

RoundScore ScoreOf(const RoundRecord& round, const std::vector<int>& pars) {
    RoundScore score;
    if (round.me.empty()) {
        return score;
    }
    for (const PlayerRound& p : round.players) {
        if (p.name != round.me) {
            continue;
        }
        score.played = true;
        for (size_t i = 0; i < p.strokes.size() && i < pars.size(); ++i) {
            score.strokes += std::max(p.strokes[i], 0);
        }
        score.strokes = p.finished ? std::max(score.strokes, p.total) : score.strokes;
        score.overPar = OverPar(p, pars);
    }
    return score;
}

std::string OverParText(int overPar) {
    if (overPar == 0) {
        return "E";
    }
    return (overPar > 0 ? "+" : "") + std::to_string(overPar);
}

std::vector<BestRound> BestPerCourse(const std::vector<RoundRecord>& history,
                                     const std::vector<lobby::CourseSummary>& courses) {
    // A round counts against the rounds of its length: per course, those of the most holes.
    auto counts = [](const RoundRecord& r) { return r.complete && !r.practice && !r.me.empty(); };
    std::vector<std::pair<int, int>> longest;  // course, holes
    for (const RoundRecord& r : history) {
        if (!counts(r)) {
            continue;
        }
        const int holes = r.lastHole - r.firstHole + 1;
        auto at =
            std::find_if(longest.begin(), longest.end(), [&](const auto& l) { return l.first == r.course; });
        if (at == longest.end()) {
            longest.emplace_back(r.course, holes);
        } else {
            at->second = std::max(at->second, holes);
        }
    }
    std::vector<BestRound> best;
    for (const auto& [course, holes] : longest) {
        for (size_t i = 0; i < history.size(); ++i) {
            const RoundRecord& r = history[i];
            const RoundScore score = ScoreOf(r, ParsOf(r, courses));
            if (!counts(r) || !score.played || r.course != course || r.lastHole - r.firstHole + 1 != holes) {
                continue;
            }
            auto entry = std::find_if(best.begin(), best.end(),
                                      [&](const BestRound& b) { return b.course == course; });
            if (entry == best.end()) {
                best.push_back({course, r.courseName, i, score});
            } else if (score.overPar < entry->score.overPar) {
                *entry = {course, r.courseName, i, score};
            }
        }
    }
    return best;
}

}  // namespace menu
