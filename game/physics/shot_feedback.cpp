#include "game/physics/shot_feedback.h"

#include <algorithm>
#include <cmath>

#include "game/physics/club_table.h"

namespace physics {

namespace {

float Across(Vec3 a, Vec3 b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

}  // namespace

ShotFeedback DescribeShot(const GaugeReadings& readings, int gaugeRate, const ShotInput& shot,
                          const ShotTrajectory& path) {
    ShotFeedback f;
    f.powerPercent = static_cast<int>(std::lround(readings.p1 / kGaugeTopMark * 100.0f));
    // The marker falls towards the impact mark: a click above it (d2 > 0) came early.
    if (gaugeRate > 0) {
        f.clickMs =
            static_cast<int>(std::lround(-readings.impactSigned / static_cast<float>(gaugeRate) * 1000.0f));
    }
    const int last = std::clamp(path.trajectoryCount, 0, kTrajectoryCapacity - 1);
    const Vec3 start = path.points[0].pos;
    const Vec3 rest = path.points[last].pos;
    int bounce = -1;
    for (int i = 1; i <= last && bounce < 0; ++i) {
        bounce = path.points[i].bounced != 0 ? i : -1;
    }
    if (shot.swingKind == kSwingPutter) {  // a putt rolls from the start
        f.roll = Across(start, rest);
    } else if (bounce < 0) {  // it never bounced: into water, or holed on the fly
        f.carry = Across(start, rest);
    } else {
        f.carry = Across(start, path.points[bounce].pos);
        f.roll = Across(path.points[bounce].pos, rest);
    }
    // Right of the line is where the cross product of the line and the ball's way points down
    // (x across, z along the hole, y up: looking along +z, +x lies to the right).
    const float lineX = shot.aimTarget.x - start.x;
    const float lineZ = shot.aimTarget.z - start.z;
    const float length = std::hypot(lineX, lineZ);
    if (length > 0.0f) {
        f.offLine = ((rest.x - start.x) * lineZ - (rest.z - start.z) * lineX) / length;
    }
    return f;
}

}  // namespace physics
