#include "tools/golfround/round_figures.h"

#include <algorithm>
#include <cstdio>

namespace golfround {

namespace {

double Percent(int part, int whole) {
    return whole > 0 ? 100.0 * part / whole : 0.0;
}

// The value below which the given share of the sorted values lies.
double Quantile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t at =
        std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
    return values[at];
}

}  // namespace

int RoundFigures::Strokes() const {
    int sum = 0;
    for (const HoleFigures& h : holes) {
        sum += h.strokes;
    }
    return sum;
}

int RoundFigures::Par() const {
    int sum = 0;
    for (const HoleFigures& h : holes) {
        sum += h.par;
    }
    return sum;
}

std::string TableHeader() {
    return "level    course rounds  strokes   vs par  fairways   GIR  putts/hole  penalties/round  "
           "limit holes  plan ms median  p95";
}

std::string TableRow(const std::string& level, int course, const std::vector<RoundFigures>& rounds) {
    int strokes = 0, par = 0, chances = 0, fairways = 0, greens = 0, holes = 0, putts = 0, penalties = 0;
    int limits = 0;
    std::vector<double> planMs;
    for (const RoundFigures& r : rounds) {
        strokes += r.Strokes();
        par += r.Par();
        for (const HoleFigures& h : r.holes) {
            ++holes;
            chances += h.fairwayChance;
            fairways += h.fairwayChance && h.fairwayHit;
            greens += h.greenInRegulation;
            putts += h.putts;
            penalties += h.penalties;
            limits += h.atLimit;
        }
        planMs.insert(planMs.end(), r.planMs.begin(), r.planMs.end());
    }
    const double n = rounds.empty() ? 1.0 : static_cast<double>(rounds.size());
    char row[256];
    std::snprintf(row, sizeof row,
                  "%-8s %6d %6zu %8.1f %+8.1f %8.0f%% %4.0f%% %11.2f %16.2f %12d %15.1f %5.1f", level.c_str(),
                  course, rounds.size(), strokes / n, (strokes - par) / n, Percent(fairways, chances),
                  Percent(greens, holes), holes > 0 ? static_cast<double>(putts) / holes : 0.0, penalties / n,
                  limits, Quantile(planMs, 0.5), Quantile(planMs, 0.95));
    return row;
}

}  // namespace golfround
