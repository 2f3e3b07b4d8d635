// A shooter who re-aims before the swing: every client must simulate the shot against the same
// course objects, or the ball paths part where the ball meets a tree.

#include <gtest/gtest.h>

#include <cstring>

#include "game/course/course_objects.h"
#include "game/physics/club_table.h"
#include "game/physics/golfer/swing_hand.h"
#include "game/physics/shot_pipeline.h"
#include "game/shell/match/hud_actions.h"
#include "game/shell/match/match_setup.h"
#include "game/shell/match/swing.h"
#include "tests/shell/match_table.h"

namespace {

using shell::GameState;

class ReaimSync : public MatchTable {
  protected:
    bool SameObjects(size_t other = 1) {
        const core::FnxModel& a = *C(0).matchExtras.collisionModel;
        const core::FnxModel& b = *C(other).matchExtras.collisionModel;
        for (size_t g = 0; g < a.groups.size(); ++g) {
            const auto& va = a.groups[g].vertices;
            const auto& vb = b.groups[g].vertices;
            if (va.size() != vb.size() || std::memcmp(va.data(), vb.data(), va.size() * sizeof(va[0])) != 0) {
                return false;
            }
        }
        return true;
    }
    static int ObjectHits(const physics::ShotTrajectory& t) {
        int hits = 0;
        for (int i = 0; i <= t.trajectoryCount; ++i) {
            hits += t.points[i].objectHit;
        }
        return hits;
    }
    static physics::ClickTimes CleanSwing(int gaugeRate) {
        return physics::SwingClickTimes(physics::kGaugeTopMark, physics::kGaugeImpactMark, {}, gaugeRate);
    }
    // Plays until Ann's first turn is hers to play.
    void UntilAnnAims() {
        while (!shell::LocalTurnActive(C(0)) && C(0).clock.NowMs() < 60 * 1000) {
            Tick(50);
        }
    }
    // Ann swings cleanly: the two clicks at the top and impact marks.
    void SwingCleanly() {
        shell::PressSwingButton(C(0));
        ASSERT_EQ(C(0).shell.gameState, GameState::Swing);
        const physics::GaugeState& gauge = C(0).swing.gauge;
        const physics::ClickTimes clean = CleanSwing(gauge.gaugeRate);
        for (uint32_t click : {clean.topMs, clean.endMs}) {
            const uint32_t at = gauge.gaugeStart + click;
            while (static_cast<int32_t>(C(0).clock.NowMs() - at) < 0) {
                Tick(10);
            }
            shell::SwingClickAt(C(0), at);
        }
    }
    // A point along the pines on the right of the first hole that Ann's clean drive, in this turn's
    // wind, flies into: tried in the same simulation the match runs.
    bool AimIntoThePines(platform::Vec3& aim) {
        const shell::Client& ann = C(0);
        physics::ShotWorld world;
        if (!shell::MakeShotWorld(ann, world)) {
            return false;
        }
        physics::ShotSetup setup;
        setup.ball = ann.match.shot.ballPos;
        setup.surface = ann.match.shot.surface;
        setup.pin = ann.match.rules.pin;
        setup.lieClass = ann.match.shot.lieClass;
        const physics::SwingConditions swing{ann.match.spin, ann.match.wind, ann.match.options.gameLevel};
        for (float z = 100.0f; z <= 240.0f; z += 10.0f) {
            for (float x = 52.0f; x <= 72.0f; x += 2.0f) {
                setup.aim = {setup.ball.x + x, setup.ball.y, setup.ball.z + z};
                physics::ShotInput shot;
                shot.lieClass = setup.lieClass;
                physics::ShotTrajectory path;
                core::Rand15 rand;
                physics::AimShot(shot, setup, world);
                const physics::ClickTimes clean =
                    CleanSwing(physics::GaugeRate(shot, swing.gameLevel, swing.spin));
                physics::PlayShot(world, setup, clean.topMs, clean.endMs, swing, ann.match.rules.par, 1, rand,
                                  shot, path);
                if (ObjectHits(path) > 0) {
                    aim = setup.aim;
                    return true;
                }
            }
        }
        return false;
    }
};

// Ann aims her tee shot at the row of pines along the right of the first hole, after the turn began
// (so after every client turned the objects toward the first aim), and swings a driver cleanly; both
// clients must log the same resting place and match state.
TEST_F(ReaimSync, AShotReaimedPastTheTreesEndsTheSameOnEveryClient) {
    Seat({.players = 2});
    UntilAnnAims();
    ASSERT_TRUE(shell::LocalTurnActive(C(0)));
    shell::ChooseClub(C(0), physics::kClubDriver);
    const platform::Vec3 bobsView = C(1).view.CameraAim;
    platform::Vec3 aim;
    ASSERT_TRUE(AimIntoThePines(aim));
    shell::AimAt(C(0), aim);
    Tick(10);
    Tick(10);  // the new aim has reached Bob
    EXPECT_EQ(C(1).match.shot.aimTarget.x, C(0).match.shot.aimTarget.x);
    EXPECT_EQ(C(1).view.CameraAim.x, bobsView.x);  // a new aim redraws the HUD, the view stays
    SwingCleanly();
    bool compared = false;
    while (CountSent(shell::kMsgShotEnd) == 0 && C(0).clock.NowMs() < 200 * 1000) {
        Tick(10);
        RecordShots();
        if (!compared && C(0).shell.gameState == GameState::Replay &&
            C(1).shell.gameState == GameState::Replay) {
            compared = true;
            EXPECT_TRUE(SameObjects()) << "the clients simulated against differently turned objects";
            EXPECT_GE(ObjectHits(C(0).replay.trajectory), 1) << "the re-aimed shot should meet a tree";
        }
    }
    for (int i = 0; i < 40; ++i) {
        Tick(50);
        RecordShots();
    }
    EXPECT_TRUE(compared);
    ASSERT_EQ(logs_.size(), 2u);
    ASSERT_EQ(logs_[0].size(), 1u);
    EXPECT_EQ(logs_[1], logs_[0]);
}

// An observer who joins after the re-aim is told the re-aimed shot; its objects must still face
// the line the turn began with, as the players' do, so that it sees the same ball.
TEST_F(ReaimSync, AnObserverJoiningAfterTheReaimMeetsTheSameObjects) {
    const TableSettings settings{.players = 2};
    Seat(settings);
    UntilAnnAims();
    ASSERT_TRUE(shell::LocalTurnActive(C(0)));
    const platform::Vec3 ball = C(0).match.shot.ballPos;
    shell::AimAt(C(0), {ball.x + 48.0f, ball.y, ball.z + 220.0f});
    Tick(10);
    const shell::Client& observer = AddObserver(settings, "Watcher");
    for (int i = 0; i < 20 && observer.config.match.waitingForSnapshot != 0; ++i) {
        Tick(10);
    }
    ASSERT_EQ(observer.config.match.waitingForSnapshot, 0);
    ASSERT_EQ(C(0).shell.gameState, GameState::Playing) << "the shot went before the observer joined";
    EXPECT_EQ(observer.match.shot.aimTarget.x, C(0).match.shot.aimTarget.x);
    EXPECT_TRUE(SameObjects(2)) << "the observer turned the objects to the new aim";
    SwingCleanly();
    while (CountSent(shell::kMsgShotEnd) == 0 && C(0).clock.NowMs() < 200 * 1000) {
        Tick(10);
    }
    for (int i = 0; i < 40; ++i) {
        Tick(50);
        RecordShots();
    }
    ASSERT_EQ(logs_.size(), 3u);
    ASSERT_EQ(logs_[0].size(), 1u);
    EXPECT_EQ(logs_[2], logs_[0]);  // the observer's first shot is the players' shot
}

}  // namespace
