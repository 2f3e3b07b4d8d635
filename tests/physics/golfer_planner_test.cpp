// The computer golfer's planner on small hand-made holes: it must see the trouble the shot
// simulation sees (water it cannot carry, out of bounds the wind blows toward, the break of a
// sloped green) and never hand back a shot it could not judge.

#include <gtest/gtest.h>

#include <cmath>

#include "game/core/surface_kind.h"
#include "game/physics/ball_flight.h"
#include "game/physics/club_table.h"
#include "game/physics/golfer/plan_search.h"
#include "game/physics/golfer/plan_trial.h"
#include "game/physics/golfer/swing_hand.h"
#include "game/physics/shot_pipeline.h"
#include "tests/physics/shot_course.h"

namespace {

using physics::GolferLevel;
using physics::HandOf;
using physics::PlanRequest;
using physics::ShotPlan;
using platform::Vec3;

constexpr float kFourPlaces = 1e-4f;

PlanRequest Request(const fixtures::ShotCourse& hole, Vec3 ball, uint8_t surface, uint8_t lie, Vec3 pin,
                    GolferLevel level) {
    PlanRequest r;
    r.world = hole.world;
    r.turn.ballPos = r.turn.startPos = ball;
    r.turn.surface = r.turn.startSurface = surface;
    r.turn.lieClass = lie;
    r.turn.aimTarget = pin;
    r.turn.pinDistance = std::sqrt((pin.x - ball.x) * (pin.x - ball.x) + (pin.z - ball.z) * (pin.z - ball.z));
    r.pin = pin;
    r.hand = HandOf(level);
    return r;
}

// The plan swung as a real hand swings it (slips included), flown and the ball dropped where it
// is played from next.
physics::ShotInput Swing(const PlanRequest& r, const ShotPlan& plan, core::Rand15& hand, uint16_t& strokes) {
    physics::ShotInput shot;
    const physics::GaugeReadings readings =
        physics::LaunchPlan(r, plan, physics::DrawHandErrors(r.hand, hand), hand, shot);
    const physics::ShotFacts facts{r.gameLevel, r.par, r.strokes, r.pin, readings.impactError};
    physics::ShotTrajectory path;
    physics::FlyAndPlace(r.world, facts, shot, path, strokes);
    return shot;
}

TEST(GolferPlanner, LaysUpShortOfWaterItCannotCarry) {
    fixtures::ShotCourse hole;
    hole.Patch("GRE01", -20, 310, 20, 350, 1.0f)
        .Patch("WTR01", -150, 190, 150, 300, 1.0f)
        .Patch("FWY01", -20, -10, 20, 310, 1.0f)
        .Patch("ROU01", -150, -90, 150, 690, 1.0f)
        .Ready();
    int dry = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        PlanRequest r = Request(hole, {0, 1, 0}, core::kSurfaceFairway, physics::kLieClean, {0, 1, 330},
                                GolferLevel::Amateur);
        r.seed = seed;
        const ShotPlan plan = physics::PlanShot(r);
        EXPECT_FALSE(plan.safeShot);
        EXPECT_LT(plan.expectedStrokes, 3.5f);
        core::Rand15 hand;
        hand.Seed(seed);
        uint16_t strokes = 1;
        const physics::ShotInput shot = Swing(r, plan, hand, strokes);
        dry += strokes == 1 && shot.ballPos.z < 190.0f;
    }
    EXPECT_GE(dry, 9);
}

TEST(GolferPlanner, AimsAwayFromOutOfBoundsInACrosswind) {
    fixtures::ShotCourse hole;
    hole.Patch("GRE01", -20, 400, 20, 440, 1.0f)
        .Patch("OOB01", 30, -90, 150, 690, 1.0f)
        .Patch("FWY01", -15, -10, 15, 400, 1.0f)
        .Patch("ROU01", -150, -90, 150, 690, 1.0f)
        .Ready();
    int inBounds = 0;
    float meanX = 0.0f;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        PlanRequest r =
            Request(hole, {0, 1, 0}, core::kSurfaceTee, physics::kLieTeed, {0, 1, 420}, GolferLevel::Amateur);
        r.wind = {3.0f, 4.712389f};  // the strongest wind, blowing toward the out of bounds
        r.par = 5;
        r.seed = seed;
        const ShotPlan plan = physics::PlanShot(r);
        EXPECT_LT(plan.aim.x, 0.0f) << "should aim left of the line, into the wind";
        core::Rand15 hand;
        hand.Seed(seed);
        uint16_t strokes = 1;
        const physics::ShotInput shot = Swing(r, plan, hand, strokes);
        inBounds += strokes == 1;
        meanX += shot.ballPos.x / 10.0f;
    }
    EXPECT_GE(inBounds, 9);
    EXPECT_LT(std::fabs(meanX), 15.0f) << "the drives should end near the fairway on average";
}

TEST(GolferPlanner, HolesAThreeYardPuttOnASlopedGreenInTwoMostly) {
    fixtures::ShotCourse hole;
    const auto tilt = [](float x, float z) { return 1.0f + 0.04f * x + 0.01f * z; };
    fixtures::AddHeightfield(hole.model, "GRE01", -30, -30, 30, 30, 30, tilt);
    hole.Patch("ROU01", -150, -90, 150, 690, 1.0f).Ready();
    int inTwo = 0;
    int aimedUphill = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Vec3 ball{0.0f, tilt(0, 0), 0.0f};
        const Vec3 pin{0.0f, tilt(0, 3), 3.0f};
        uint16_t strokes = 0;
        core::Rand15 hand;
        hand.Seed(seed);
        for (int putt = 0; putt < 2; ++putt) {
            PlanRequest r =
                Request(hole, ball, core::kSurfaceGreen, physics::kLiePutting, pin, GolferLevel::Amateur);
            r.seed = seed * 7 + putt;
            r.strokes = ++strokes;
            const ShotPlan plan = physics::PlanShot(r);
            EXPECT_EQ(plan.club, physics::kClubPutter);
            if (putt == 0) {
                aimedUphill += plan.aim.x > 0.0f;  // the green falls toward -x: the putt breaks left
            }
            const physics::ShotInput shot = Swing(r, plan, hand, strokes);
            if (shot.finished) {
                ++inTwo;
                break;
            }
            ball = shot.ballPos;
        }
    }
    EXPECT_GE(inTwo, 16);
    EXPECT_GE(aimedUphill, 16);
}

// A short putt drops only in a narrow band of speeds: firmer ones lip out. The golfer strikes it
// inside the band, so that a click a little early or late still holes it.
TEST(GolferPlanner, StrikesAShortPuttInsideTheBandOfSpeedsThatDrop) {
    fixtures::ShotCourse hole;
    hole.Patch("GRE01", -30, -30, 30, 30, 1.0f).Patch("ROU01", -150, -90, 150, 690, 1.0f).Ready();
    PlanRequest r = Request(hole, {0, 1, 0}, core::kSurfaceGreen, physics::kLiePutting, {0, 1, 1.3f},
                            GolferLevel::Amateur);
    const ShotPlan plan = physics::PlanShot(r);
    physics::ShotTrajectory path;
    for (float ms : {-30.0f, 0.0f, 30.0f}) {
        EXPECT_TRUE(physics::PlayTrial(r, plan, {ms, 0.0f}, 1, path).holed) << ms << " ms off";
    }
}

TEST(GolferPlanner, StepsOfAFrameFindTheSamePlanAsOneSearch) {
    fixtures::ShotCourse hole;
    hole.Patch("GRE01", -20, 140, 20, 180, 1.0f).Patch("FWY01", -20, -10, 20, 140, 1.0f).Flat("ROU01");
    PlanRequest r =
        Request(hole, {3, 1, 0}, core::kSurfaceFairway, physics::kLieClean, {0, 1, 160}, GolferLevel::Pro);
    r.wind = {1.5f, 1.0f};
    r.seed = 99;
    const ShotPlan whole = physics::PlanShot(r);
    physics::PlanSearch search;
    physics::StartPlanSearch(search, r);
    int frames = 0;
    while (!physics::ContinuePlanSearch(search, 40)) {
        ++frames;
    }
    EXPECT_GT(frames, 3);
    EXPECT_EQ(search.result.club, whole.club);
    EXPECT_EQ(search.result.aim.x, whole.aim.x);
    EXPECT_EQ(search.result.topMark, whole.topMark);
    EXPECT_EQ(search.result.spin.backspin, whole.spin.backspin);
    EXPECT_GE(whole.club, physics::kClubIron6);  // 160 yards: a middle iron, not a wood
    EXPECT_LE(whole.club, physics::kClubPitchingWedge);
}

// A ball with no ground under it, or a wind that is not a number, gives nothing to judge: the
// golfer falls back on a short wedge, aimed at the ground ahead.
TEST(GolferPlanner, ShotsThatCannotBeJudgedLeaveTheSafeShot) {
    fixtures::ShotCourse hole;
    hole.Patch("FWY01", -20, 40, 20, 200, 1.0f).Patch("ROU01", -150, -90, 150, 690, 1.0f).Ready();
    PlanRequest r =
        Request(hole, {0, 1, 0}, core::kSurfaceRough, physics::kLieRough, {0, 1, 300}, GolferLevel::Amateur);
    r.wind = {NAN, 1.0f};
    const ShotPlan windless = physics::PlanShot(r);
    EXPECT_TRUE(windless.safeShot);
    EXPECT_EQ(windless.club, physics::kClubSandWedge);
    EXPECT_GE(windless.aim.z, 20.0f);
    EXPECT_TRUE(std::isfinite(windless.topMark));

    r.wind = {};
    r.turn.ballPos = {0.0f, 1.0f, 5000.0f};  // off the course
    const ShotPlan offCourse = physics::PlanShot(r);
    EXPECT_TRUE(offCourse.safeShot);
    EXPECT_TRUE(std::isfinite(offCourse.aim.x));
}

TEST(GolferHand, ClicksLandWhereTheHandMeantThemAtAnyRate) {
    for (int rate : {32, 57, 80, 126}) {
        const physics::ClickTimes t = physics::SwingClickTimes(70.0f, 15.0f, {}, rate);
        const physics::GaugeReadings g = physics::ReadGauge(0, t.topMs, t.endMs, rate);
        EXPECT_NEAR(g.p1, 70.0f, rate / 1000.0f);
        EXPECT_NEAR(g.p2, 15.0f, 2.0f * rate / 1000.0f);
        // A late hand: the rise stops by itself at the top of the scale, the fall below 0.
        const physics::ClickTimes late = physics::SwingClickTimes(110.0f, -30.0f, {500.0f, 900.0f}, rate);
        EXPECT_FALSE(physics::GaugeTopReached(0, late.topMs - 1, rate));
        EXPECT_FALSE(physics::GaugeBottomReached(0, late.topMs, late.endMs - 1));
        EXPECT_TRUE(physics::GaugeBottomReached(0, late.topMs, late.endMs));
    }
    core::Rand15 rand;
    rand.Seed(3);
    float sum = 0.0f;
    for (int i = 0; i < 400; ++i) {
        sum += std::fabs(physics::DrawHandErrors(HandOf(GolferLevel::Pro), rand).topMs);
    }
    EXPECT_GT(sum / 400.0f, 0.5f * HandOf(GolferLevel::Pro).topSpreadMs);
    EXPECT_LT(sum / 400.0f, 1.2f * HandOf(GolferLevel::Pro).topSpreadMs + kFourPlaces);
}

TEST(GolferLevel, NamesAndTheOlderSwitch) {
    GolferLevel level = GolferLevel::Pro;
    EXPECT_TRUE(physics::GolferLevelFromName("1", level));
    EXPECT_EQ(level, GolferLevel::Amateur);
    EXPECT_TRUE(physics::GolferLevelFromName("rookie", level));
    EXPECT_EQ(level, GolferLevel::Rookie);
    EXPECT_TRUE(physics::GolferLevelFromName("pro", level));
    EXPECT_EQ(level, GolferLevel::Pro);
    for (const char* bad : {"", "0", "Pro", "amateur ", "champion"}) {
        EXPECT_FALSE(physics::GolferLevelFromName(bad, level)) << bad;
        EXPECT_EQ(level, GolferLevel::Pro);
    }
    EXPECT_STREQ(physics::GolferLevelName(GolferLevel::Amateur), "amateur");
    EXPECT_LT(HandOf(GolferLevel::Pro).impactSpreadMs, HandOf(GolferLevel::Amateur).impactSpreadMs);
    EXPECT_LT(HandOf(GolferLevel::Amateur).impactSpreadMs, HandOf(GolferLevel::Rookie).impactSpreadMs);
}

}  // namespace
