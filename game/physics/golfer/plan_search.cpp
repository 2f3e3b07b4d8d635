#include "game/physics/golfer/plan_search.h"

#include <algorithm>
#include <cmath>

#include "game/core/geometry.h"
#include "game/physics/club_table.h"
#include "game/physics/golfer/plan_trial.h"
#include "game/physics/golfer/safe_shot.h"

namespace physics {

namespace {

constexpr int kRefinedPlans = 3;
constexpr float kRiskAversion = 0.5f;
constexpr float kWellPast = 0.6f;  // yards past the cup: firmer than any putt that drops
constexpr int kPuttSolveSteps = 9;
constexpr int kWedgeSolveSteps = 7;
// The imagined swings' errors in spreads of the hand: {power click, impact click}.
constexpr float kImaginedSwings[kPlanSamples][2] = {
    {0.5f, 1.2f},  {-0.5f, -1.2f}, {1.2f, -0.5f}, {-1.2f, 0.5f},  {1.8f, 0.2f},  {-1.8f, -0.2f},
    {0.2f, -1.8f}, {-0.2f, 1.8f},  {0.9f, 0.9f},  {-0.9f, -0.9f}, {0.9f, -0.9f}, {-0.9f, 0.9f}};

bool Putting(const PlanRequest& request) {
    return request.turn.lieClass == kLiePutting;
}

float PinYards(const PlanRequest& request) {
    return core::DistanceXZ(request.turn.ballPos, request.pin);
}

float Mean(const PlanCandidate& c) {
    return c.total / static_cast<float>(std::max(c.samples, 1));
}

// The mean strokes plus a share of their spread: big numbers hurt more than their average says.
float Score(const PlanCandidate& c) {
    const float mean = Mean(c);
    const float variance = c.squares / static_cast<float>(std::max(c.samples, 1)) - mean * mean;
    return mean + kRiskAversion * std::sqrt(std::max(variance, 0.0f));
}

TrialOutcome Perfect(PlanSearch& s, const ShotPlan& plan) {
    ++s.simulations;
    return PlayTrial(s.request, plan, HandErrors{}, s.launchSeeds[0], s.path);
}

// The mark at which a swung-short club, swung perfectly, sends the ball `wanted` yards (or holes
// it, when holedCounts). The reach grows with the mark, so halving the interval finds it.
float SolveTopMark(PlanSearch& s, ShotPlan plan, float wanted, bool holedCounts, int steps) {
    float low = TopMarkForSpeed(plan.club, 0.0f);
    float high = kGaugeTopMark;
    for (int i = 0; i < steps; ++i) {
        plan.topMark = 0.5f * (low + high);
        const TrialOutcome outcome = Perfect(s, plan);
        const bool far = outcome.valid && (outcome.reach >= wanted || (holedCounts && outcome.holed));
        (far ? high : low) = plan.topMark;
    }
    return 0.5f * (low + high);
}

void BeginStage(PlanSearch& s, PlanStage stage, int samples) {
    s.stage = stage;
    s.stageSamples = samples;
    s.cursor = 0;
}

void AddCandidate(PlanSearch& s, const ShotPlan& plan) {
    PlanCandidate candidate;
    candidate.plan = plan;
    s.candidates.push_back(candidate);
}

void Finish(PlanSearch& s, const PlanCandidate* best) {
    if (best == nullptr) {
        s.result = SafeShot(s.request);
    } else {
        s.result = best->plan;
        s.result.expectedStrokes = Mean(*best);
    }
    s.stage = PlanStage::Done;
}

// The candidates still standing, best first.
std::vector<const PlanCandidate*> Ranked(const PlanSearch& s) {
    std::vector<const PlanCandidate*> ranked;
    for (const PlanCandidate& c : s.candidates) {
        if (!c.dropped && c.samples > 0) {
            ranked.push_back(&c);
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const PlanCandidate* a, const PlanCandidate* b) { return Score(*a) < Score(*b); });
    return ranked;
}

void StartBroadPutts(PlanSearch& s) {
    const PlanRequest& r = s.request;
    const float yards = PinYards(r);
    ShotPlan straight;
    straight.club = kClubPutter;
    straight.aim = r.pin;
    const float reachesCup = SolveTopMark(s, straight, yards, true, kPuttSolveSteps);
    const float rollsPast = SolveTopMark(s, straight, yards + kWellPast, false, kPuttSolveSteps);
    const std::vector<float> marks = PuttTopMarks(reachesCup, std::max(rollsPast, reachesCup));
    for (const Vec3& direction : AimDirections(r, true)) {
        ShotPlan plan = straight;
        if (!AimAlong(r.world, r.turn.ballPos, direction, yards, plan.aim)) {
            continue;
        }
        for (float mark : marks) {
            plan.topMark = mark;
            AddCandidate(s, plan);
        }
    }
}

// The probe's longest perfect swing of each club, and the wedges swung short to reach the pin.
std::vector<PlanSwing> KnownSwings(PlanSearch& s) {
    std::vector<PlanSwing> swings;
    for (const PlanCandidate& c : s.candidates) {
        if (c.dropped) {
            continue;
        }
        auto same = std::find_if(swings.begin(), swings.end(),
                                 [&c](const PlanSwing& w) { return w.club == c.plan.club; });
        if (same == swings.end()) {
            swings.push_back({c.plan.club, kGaugeTopMark, c.reach});
        } else {
            same->reach = std::max(same->reach, c.reach);
        }
    }
    const float yards = PinYards(s.request);
    const size_t full = swings.size();
    for (size_t i = 0; i < full; ++i) {
        if (swings[i].club >= kClubPitchingWedge && swings[i].reach > yards) {
            ShotPlan plan;
            plan.club = swings[i].club;
            plan.aim = s.request.pin;
            swings.push_back({plan.club, SolveTopMark(s, plan, yards, true, kWedgeSolveSteps), yards});
        }
    }
    return swings;
}

void StartBroadShots(PlanSearch& s) {
    const PlanRequest& r = s.request;
    const float yards = PinYards(r);
    const std::vector<PlanSwing> swings = ChooseSwings(KnownSwings(s), yards);
    s.candidates.clear();
    const std::vector<Vec3> directions = AimDirections(r, false);
    for (const PlanSwing& swing : swings) {
        for (const Vec3& direction : directions) {
            ShotPlan plan;
            plan.club = swing.club;
            plan.topMark = swing.topMark;
            if (AimAlong(r.world, r.turn.ballPos, direction, std::min(swing.reach, yards), plan.aim)) {
                AddCandidate(s, plan);
            }
        }
    }
}

void StartProbe(PlanSearch& s) {
    const PlanRequest& r = s.request;
    const Vec3 ball = r.turn.ballPos;
    const float yards = PinYards(r);
    std::vector<Vec3> lines{FlatDirection(ball, r.pin)};
    const Vec3 firstAim = FlatDirection(ball, r.turn.aimTarget);
    if (core::Dot(firstAim, lines[0]) < 0.999f) {
        lines.push_back(firstAim);
    }
    for (uint8_t club : ClubsToTry(r.turn.lieClass)) {
        for (const Vec3& line : lines) {
            ShotPlan plan;
            plan.club = club;
            if (AimAlong(r.world, ball, line, std::min(ClubRow(club).carry, yards), plan.aim)) {
                AddCandidate(s, plan);
            }
        }
    }
    BeginStage(s, PlanStage::Probe, 1);
}

void StartRefine(PlanSearch& s) {
    const std::vector<const PlanCandidate*> ranked = Ranked(s);
    if (ranked.empty()) {
        Finish(s, nullptr);
        return;
    }
    std::vector<PlanCandidate> kept;
    for (size_t i = 0; i < ranked.size() && static_cast<int>(i) < kRefinedPlans; ++i) {
        kept.push_back(*ranked[i]);
    }
    s.candidates = kept;
    for (size_t i = 0; i < kept.size(); ++i) {
        for (const ShotPlan& plan : RefinedPlans(s.request, kept[i].plan, i == 0)) {
            AddCandidate(s, plan);
        }
    }
    BeginStage(s, PlanStage::Refine, kPlanSamples);
}

void NextStage(PlanSearch& s) {
    switch (s.stage) {
        case PlanStage::Probe:
            if (Putting(s.request)) {
                s.candidates.clear();
                StartBroadPutts(s);
            } else {
                StartBroadShots(s);
            }
            BeginStage(s, PlanStage::Broad, kBroadSamples);
            if (s.candidates.empty()) {
                Finish(s, nullptr);
            }
            break;
        case PlanStage::Broad:
            StartRefine(s);
            break;
        case PlanStage::Refine: {
            const std::vector<const PlanCandidate*> ranked = Ranked(s);
            Finish(s, ranked.empty() ? nullptr : ranked.front());
            break;
        }
        case PlanStage::Done:
            break;
    }
}

// One more simulation for the stage; false when the stage has none left.
bool SimulateNext(PlanSearch& s) {
    while (s.cursor < s.candidates.size()) {
        PlanCandidate& c = s.candidates[s.cursor];
        if (c.dropped || c.samples >= s.stageSamples) {
            ++s.cursor;
            continue;
        }
        if (s.stage == PlanStage::Probe) {
            const TrialOutcome outcome = Perfect(s, c.plan);
            c.reach = outcome.reach;
            c.dropped = !outcome.valid;
            c.samples = 1;
            return true;
        }
        ++s.simulations;
        const TrialOutcome outcome =
            PlayTrial(s.request, c.plan, s.errors[c.samples], s.launchSeeds[c.samples], s.path);
        c.dropped = !outcome.valid;
        c.total += outcome.strokes;
        c.squares += outcome.strokes * outcome.strokes;
        ++c.samples;
        return true;
    }
    return false;
}

}  // namespace

void StartPlanSearch(PlanSearch& search, const PlanRequest& request) {
    search.request = request;
    search.candidates.clear();
    search.simulations = 0;
    search.result = ShotPlan{};
    // The golfer imagines his ordinary swings, spread over his hand's errors: pairs that err to
    // opposite sides, the power and the impact click off by different amounts, the larger misses
    // kept for the refining stage; a little of his mood in each. The same swings serve every
    // candidate, so that the candidates are compared on equal terms.
    core::Rand15 rand;
    rand.Seed(request.seed);
    for (int k = 0; k < kPlanSamples; ++k) {
        const float mood = 0.85f + 0.3f * rand.NextUnit();
        search.errors[k] = {kImaginedSwings[k][0] * request.hand.topSpreadMs * mood,
                            kImaginedSwings[k][1] * request.hand.impactSpreadMs * mood};
    }
    for (uint32_t& seed : search.launchSeeds) {
        seed = static_cast<uint32_t>(rand.Next()) << 15 | static_cast<uint32_t>(rand.Next());
    }
    Ground ground;
    if (request.world.grid == nullptr || request.world.model == nullptr ||
        !GroundAt(request.world, request.turn.ballPos.x, request.turn.ballPos.z, &ground)) {
        Finish(search, nullptr);
        return;
    }
    if (Putting(request)) {
        BeginStage(search, PlanStage::Probe, 1);  // nothing to probe: the putt's speed is solved next
        return;
    }
    StartProbe(search);
}

bool ContinuePlanSearch(PlanSearch& search, int simulations) {
    const int stop = search.simulations + simulations;
    while (search.stage != PlanStage::Done && search.simulations < stop) {
        if (!SimulateNext(search)) {
            NextStage(search);
        }
    }
    return search.stage == PlanStage::Done;
}

ShotPlan PlanShot(const PlanRequest& request) {
    PlanSearch search;
    StartPlanSearch(search, request);
    while (!ContinuePlanSearch(search, 1000)) {
    }
    return search.result;
}

}  // namespace physics
