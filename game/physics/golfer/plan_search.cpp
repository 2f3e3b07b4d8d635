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
constexpr float kPastTheHole = 0.4f;  // yards a putt is meant to die past the cup
constexpr int kPuttSolveSteps = 9;
constexpr int kWedgeSolveSteps = 7;

bool Putting(const PlanRequest& request) {
    return request.turn.lieClass == kLiePutting;
}

float PinYards(const PlanRequest& request) {
    return core::DistanceXZ(request.turn.ballPos, request.pin);
}

float Mean(const PlanCandidate& c) {
    return c.total / static_cast<float>(std::max(c.samples, 1));
}

TrialOutcome Perfect(PlanSearch& s, const ShotPlan& plan) {
    ++s.simulations;
    return PlayTrial(s.request, plan, HandErrors{}, s.launchSeeds[0], s.path);
}

// The mark at which a swung-short club, swung perfectly, sends the ball `wanted` yards. The reach
// grows with the mark, so halving the interval finds it.
float SolveTopMark(PlanSearch& s, ShotPlan plan, float wanted, int steps) {
    float low = TopMarkForSpeed(plan.club, 0.0f);
    float high = kGaugeTopMark;
    for (int i = 0; i < steps; ++i) {
        plan.topMark = 0.5f * (low + high);
        const TrialOutcome outcome = Perfect(s, plan);
        (outcome.valid && outcome.reach >= wanted ? high : low) = plan.topMark;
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
                     [](const PlanCandidate* a, const PlanCandidate* b) { return Mean(*a) < Mean(*b); });
    return ranked;
}

void StartBroadPutts(PlanSearch& s) {
    const PlanRequest& r = s.request;
    const float yards = PinYards(r);
    ShotPlan straight;
    straight.club = kClubPutter;
    straight.aim = r.pin;
    const float topMark = SolveTopMark(s, straight, yards + kPastTheHole, kPuttSolveSteps);
    for (const Vec3& direction : AimDirections(r, true)) {
        ShotPlan plan = straight;
        if (!AimAlong(r.world, r.turn.ballPos, direction, yards, plan.aim)) {
            continue;
        }
        for (float mark : PuttTopMarks(topMark)) {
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
            swings.push_back({plan.club, SolveTopMark(s, plan, yards, kWedgeSolveSteps), yards});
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
    // The golfer imagines his ordinary swings, in pairs that err to opposite sides, and the same
    // ones for every candidate so that the candidates are compared on equal terms.
    GolferHand usual = request.hand;
    usual.slipChance = 0.0f;
    core::Rand15 rand;
    rand.Seed(request.seed);
    for (int k = 0; k + 1 < kPlanSamples; k += 2) {
        const HandErrors e = DrawHandErrors(usual, rand);
        search.errors[k] = e;
        search.errors[k + 1] = {-e.topMs, -e.impactMs};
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
