// The line a learning player reads after his shot: power, the second click's timing, where the ball
// went off the line, carry and roll, from the gauge and a real flown path.

#include "game/physics/shot_feedback.h"

#include <gtest/gtest.h>

#include "game/physics/club_table.h"
#include "game/physics/shot_pipeline.h"

namespace {

physics::ShotTrajectory Path(std::initializer_list<std::pair<platform::Vec3, bool>> points) {
    physics::ShotTrajectory path;
    int i = 0;
    for (const auto& [pos, bounced] : points) {
        path.points[i].pos = pos;
        path.points[i].bounced = bounced ? 1 : 0;
        ++i;
    }
    path.trajectoryCount = i - 1;
    return path;
}

TEST(ShotFeedback, TellsPowerTimingCarryRollAndTheLine) {
    physics::ShotInput shot;
    shot.swingKind = physics::kSwingIron;
    shot.aimTarget = {0, 0, 100};
    physics::GaugeReadings readings;
    readings.p1 = physics::kGaugeTopMark * 0.8f;
    readings.impactSigned = -6.0f;  // the marker was already past the mark: late
    const auto path =
        Path({{{0, 0, 0}, false}, {{3, 20, 60}, false}, {{4, 0, 120}, true}, {{6, 0, 128}, false}});
    const physics::ShotFeedback f = physics::DescribeShot(readings, 120, shot, path);
    EXPECT_EQ(f.powerPercent, 80);
    EXPECT_EQ(f.clickMs, 50);
    EXPECT_NEAR(f.carry, std::hypot(4.0f, 120.0f), 1e-3);
    EXPECT_NEAR(f.roll, std::hypot(2.0f, 8.0f), 1e-3);
    EXPECT_NEAR(f.offLine, 6.0f, 1e-3);  // right of the line

    readings.impactSigned = 3.0f;  // early
    shot.swingKind = physics::kSwingPutter;
    const auto putt = Path({{{0, 0, 0}, false}, {{-2, 0, 10}, false}});
    const physics::ShotFeedback p = physics::DescribeShot(readings, 60, shot, putt);
    EXPECT_EQ(p.clickMs, -50);
    EXPECT_EQ(p.carry, 0.0f);
    EXPECT_NEAR(p.roll, std::hypot(2.0f, 10.0f), 1e-3);
    EXPECT_LT(p.offLine, 0.0f);  // left

    // A path cut to its start and a gauge without a rate tell nothing, and do not fail.
    const physics::ShotFeedback none =
        physics::DescribeShot({}, 0, physics::ShotInput{}, physics::ShotTrajectory{});
    EXPECT_EQ(none.clickMs, 0);
    EXPECT_EQ(none.carry + none.roll + none.offLine, 0.0f);
}

}  // namespace
