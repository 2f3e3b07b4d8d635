// The computer golfer planning one shot (every candidate simulated with his hand's errors) on the
// largest hole: a drive from the tee, an approach from 140 yards and a putt from 6 yards.

#include <benchmark/benchmark.h>

#include "bench/bench_hole.h"
#include "game/core/geometry.h"
#include "game/physics/golfer/plan_search.h"

namespace {

void Plan(benchmark::State& state, platform::Vec3 ball, uint8_t surface, uint8_t lie) {
    const benchhole::ShotHole& hole = benchhole::TheShotHole();
    physics::PlanRequest request;
    request.world = hole.world;
    request.turn.ballPos = request.turn.startPos = ball;
    request.turn.surface = request.turn.startSurface = surface;
    request.turn.lieClass = lie;
    request.turn.aimTarget = hole.green;
    request.turn.pinDistance = core::DistanceXZ(ball, hole.green);
    request.pin = hole.green;
    request.wind = {1.2f, 2.0f};
    request.par = 5;
    request.hand = physics::HandOf(physics::GolferLevel::Amateur);
    int simulations = 0;
    for (auto _ : state) {
        physics::PlanSearch search;
        physics::StartPlanSearch(search, request);
        while (!physics::ContinuePlanSearch(search, 1000)) {
        }
        simulations = search.simulations;
        benchmark::DoNotOptimize(search.result.aim);
        ++request.seed;
    }
    state.SetLabel(hole.name + ", " + std::to_string(simulations) + " simulated shots");
}

void BM_PlanDrive(benchmark::State& state) {
    Plan(state, benchhole::TheShotHole().tee, core::kSurfaceTee, physics::kLieTeed);
}
BENCHMARK(BM_PlanDrive)->Unit(benchmark::kMillisecond);

void BM_PlanApproach(benchmark::State& state) {
    Plan(state, benchhole::TheShotHole().NearGreen(10.0f, -140.0f), core::kSurfaceFairway,
         physics::kLieClean);
}
BENCHMARK(BM_PlanApproach)->Unit(benchmark::kMillisecond);

void BM_PlanPutt(benchmark::State& state) {
    Plan(state, benchhole::TheShotHole().NearGreen(2.0f, -6.0f), core::kSurfaceGreen, physics::kLiePutting);
}
BENCHMARK(BM_PlanPutt)->Unit(benchmark::kMillisecond);

}  // namespace
