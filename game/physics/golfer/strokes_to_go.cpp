#include "game/physics/golfer/strokes_to_go.h"

#include <cmath>
#include <iterator>

#include "game/core/surface_kind.h"

namespace physics {

namespace {

struct TablePoint {
    float yards;
    float strokes;
};

// From the green: the putts still to take.
constexpr TablePoint kPutting[] = {{0.0f, 1.0f},   {0.5f, 1.02f}, {1.0f, 1.08f}, {2.0f, 1.3f},
                                   {3.0f, 1.45f},  {5.0f, 1.65f}, {8.0f, 1.8f},  {12.0f, 1.9f},
                                   {20.0f, 2.05f}, {30.0f, 2.2f}, {60.0f, 2.5f}};
// From the fairway (and the tee): a chip or a pitch, an approach, or the long game.
constexpr TablePoint kFairway[] = {{0.0f, 1.9f},    {5.0f, 2.1f},    {20.0f, 2.35f},  {40.0f, 2.5f},
                                   {70.0f, 2.65f},  {100.0f, 2.8f},  {150.0f, 2.95f}, {200.0f, 3.15f},
                                   {250.0f, 3.45f}, {300.0f, 3.75f}, {400.0f, 4.1f},  {500.0f, 4.5f},
                                   {700.0f, 5.3f}};
// Rough costs speed and sometimes sits deep; sand often buries the ball near the green.
constexpr float kRoughExtra = 0.2f;
constexpr float kSandNearExtra = 0.6f;
constexpr float kSandFarExtra = 0.45f;
constexpr float kSandNearYards = 80.0f;
// Ground a ball is never played from (it is dropped first): only a fallback.
constexpr float kNoLieExtra = 1.0f;

template <size_t N>
float Interpolate(const TablePoint (&table)[N], float yards) {
    if (!(yards > table[0].yards)) {
        return table[0].strokes;
    }
    for (size_t i = 1; i < N; ++i) {
        if (yards <= table[i].yards) {
            const TablePoint& a = table[i - 1];
            const TablePoint& b = table[i];
            return a.strokes + (b.strokes - a.strokes) * (yards - a.yards) / (b.yards - a.yards);
        }
    }
    const TablePoint& last = table[N - 1];
    const TablePoint& before = table[N - 2];
    return last.strokes +
           (last.strokes - before.strokes) * (yards - last.yards) / (last.yards - before.yards);
}

}  // namespace

float StrokesToGo(float pinYards, uint8_t surface) {
    const float yards = std::isfinite(pinYards) ? std::fabs(pinYards) : 1000.0f;
    const float fairway = Interpolate(kFairway, yards);
    switch (surface) {
        case core::kSurfaceGreen:
            return Interpolate(kPutting, yards);
        case core::kSurfaceTee:
        case core::kSurfaceFairway:
            return fairway;
        case core::kSurfaceRough:
        case core::kSurfaceCartPath:
        case core::kSurfaceOtherGreen:
            return fairway + kRoughExtra;
        case core::kSurfaceBunker:
            return fairway + (yards < kSandNearYards ? kSandNearExtra : kSandFarExtra);
        default:
            return fairway + kNoLieExtra;
    }
}

}  // namespace physics
