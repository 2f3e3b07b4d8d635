#include "game/shell/match/autoplay.h"

#include "game/course/camera.h"
#include "game/physics/club_table.h"
#include "game/screens/hud_layout.h"
#include "game/shell/client.h"
#include "game/shell/match/hud_actions.h"
#include "game/shell/match/match_setup.h"
#include "game/shell/match/match_steps.h"
#include "game/shell/match/swing.h"

namespace shell {

namespace {

using screens::HudControl;

enum AutoplayStep {
    kNotStarted = 0,
    kPlanning,
    kClubMenu,
    kSettingUp,
    kAimed,
    kSwinging,
    kTopClicked,
    kDone
};

// A person looks at the shot for a while, then sets it up button by button and settles over the
// ball: about 2 to 6 seconds in all, shorter at a faster time scale since the game clock runs faster.
constexpr int kThinkMinMs = 1500;
constexpr int kThinkSpreadMs = 2500;
constexpr int kMenuMs = 400;
constexpr int kButtonMs = 250;
constexpr int kAddressMinMs = 500;
constexpr int kAddressSpreadMs = 1000;
constexpr int kRetryMs = 100;
constexpr int kViewBottom = 530;

bool Due(const Client& client, uint32_t atMs) {
    return static_cast<int32_t>(client.clock.NowMs() - atMs) >= 0;
}

uint32_t Later(Client& client, int minMs, int spreadMs) {
    AutoplayState& a = client.matchExtras.autoplay;
    return client.clock.NowMs() +
           static_cast<uint32_t>(minMs + (spreadMs > 0 ? a.rand.Next() % spreadMs : 0));
}

// Clicks the centre of a control; false when the control has no place on the screen.
bool ClickControl(Client& client, HudControl control, int index = -1) {
    int x = 0;
    int y = 0;
    if (!screens::ControlCentre(client.hud.sprites, control, index, x, y)) {
        return false;
    }
    HandleClick(client, x, y);
    return true;
}

// Clicks the aim point where the view shows it; without a place in the view the aim is set as the
// map would set it.
void ClickAim(Client& client, platform::Vec3 aim) {
    int pixel[2] = {};
    float depth = 0.0f;
    if (client.display.device != nullptr &&
        course::ProjectToScreen(*client.display.device, aim, nullptr, pixel, &depth) && pixel[0] >= 0 &&
        pixel[0] < client.display.displayWidth && pixel[1] >= 0 && pixel[1] < kViewBottom) {
        HandleClick(client, pixel[0], pixel[1]);
        return;
    }
    AimAt(client, aim);
}

physics::PlanRequest RequestForTurn(Client& client) {
    const rules::MatchState& m = client.match;
    AutoplayState& a = client.matchExtras.autoplay;
    physics::PlanRequest r;
    if (!MakeShotWorld(client, r.world)) {
        r.world = {};  // no hole to try shots on: the safe shot
    }
    r.turn = m.shot;
    r.pin = m.rules.pin;
    r.wind = m.wind;
    r.par = m.rules.par;
    r.strokes = m.rules.players[m.shot.player % rules::kMaxPlayers].strokes;
    r.gameLevel = m.options.gameLevel;
    r.spinAllowed = !client.config.match.freeGame;
    r.hand = physics::HandOf(a.level);
    r.seed = static_cast<uint32_t>(a.rand.Next()) << 15 | static_cast<uint32_t>(a.rand.Next());
    return r;
}

void StartTurn(Client& client) {
    AutoplayState& a = client.matchExtras.autoplay;
    a.turnStartMs = client.turn.startMs;
    physics::StartPlanSearch(a.search, RequestForTurn(client));
    a.step = kPlanning;
    a.nextMs = Later(client, kThinkMinMs, kThinkSpreadMs);
}

void Planning(Client& client) {
    AutoplayState& a = client.matchExtras.autoplay;
    if (!physics::ContinuePlanSearch(a.search, kPlanSimulationsPerFrame) || !Due(client, a.nextMs)) {
        return;
    }
    a.plan = a.search.result;
    a.step = kSettingUp;
    a.nextMs = Later(client, kButtonMs, 0);
    if (a.plan.club != client.match.shot.club && client.match.shot.lieClass != physics::kLiePutting) {
        if (ClickControl(client, HudControl::Club)) {
            a.step = kClubMenu;
            a.nextMs = Later(client, kMenuMs, 0);
        } else {
            ChooseClub(client, a.plan.club);
        }
    }
}

void PickClub(Client& client) {
    AutoplayState& a = client.matchExtras.autoplay;
    ClickControl(client, HudControl::ClubEntry, a.plan.club);
    if (client.match.shot.club != a.plan.club) {  // the menu had no place for it, or was still opening
        ChooseClub(client, a.plan.club);
    }
    a.step = kSettingUp;
    a.nextMs = Later(client, kButtonMs, 0);
}

// One button toward the planned spin; false once nothing is left to change. A button that changes
// nothing (none shown, or a free game) leaves the setting as it is.
bool StepTowards(Client& client, uint8_t& wanted, const uint8_t& current, HudControl up, HudControl down) {
    if (wanted == current) {
        return false;
    }
    const uint8_t before = current;
    ClickControl(client, wanted > current ? up : down);
    if (current == before) {
        wanted = current;
        return false;
    }
    return true;
}

void SetUpShot(Client& client) {
    AutoplayState& a = client.matchExtras.autoplay;
    rules::MatchState& m = client.match;
    a.nextMs = Later(client, kButtonMs, 0);
    if (a.plan.bite != (m.shot.bite != 0) && physics::BiteOffered(m.shot.club)) {
        const uint8_t before = m.shot.bite;
        ClickControl(client, HudControl::Bite);
        a.plan.bite = m.shot.bite != 0;
        if (m.shot.bite != before) {
            return;
        }
    }
    if (StepTowards(client, a.plan.spin.backspin, m.spin.backspin, HudControl::BackspinUp,
                    HudControl::BackspinDown) ||
        StepTowards(client, a.plan.spin.sidespin, m.spin.sidespin, HudControl::SidespinRight,
                    HudControl::SidespinLeft)) {
        return;
    }
    ClickAim(client, a.plan.aim);
    a.step = kAimed;
    a.nextMs = Later(client, kAddressMinMs, kAddressSpreadMs);
}

void PressShot(Client& client) {
    AutoplayState& a = client.matchExtras.autoplay;
    if (!ClickControl(client, HudControl::Shot)) {
        PressSwingButton(client);
    }
    if (client.shell.gameState != GameState::Swing) {
        a.nextMs = Later(client, kRetryMs, 0);
        return;
    }
    const physics::HandErrors errors = physics::DrawHandErrors(physics::HandOf(a.level), a.rand);
    a.clicks =
        physics::SwingClickTimes(a.plan.topMark, a.plan.impactMark, errors, client.swing.gauge.gaugeRate);
    a.step = kSwinging;
}

void Aiming(Client& client) {
    AutoplayState& a = client.matchExtras.autoplay;
    if (!LocalTurnActive(client)) {
        return;
    }
    if (a.turnStartMs != client.turn.startMs || a.step == kNotStarted) {
        StartTurn(client);
    }
    if (a.step == kPlanning) {
        Planning(client);
        return;
    }
    if (!Due(client, a.nextMs)) {
        return;
    }
    if (a.step == kClubMenu) {
        PickClub(client);
    } else if (a.step == kSettingUp) {
        SetUpShot(client);
    } else if (a.step == kAimed && client.hud.state.menuPhase == screens::ClubMenuPhase::Closed) {
        // A press while the club menu still folds away would only close it: the hand waits for it.
        PressShot(client);
    }
}

// The hand clicks at the first frame after the moment it aimed at, and the gauge reads that moment:
// the hand's error stays its own whatever the frame rate or time scale.
void Swinging(Client& client) {
    AutoplayState& a = client.matchExtras.autoplay;
    const physics::GaugeState& g = client.swing.gauge;
    if (a.step == kSwinging) {
        const uint32_t topMs = g.gaugeStart + a.clicks.topMs;
        if (!g.gaugeRising) {
            a.step = kTopClicked;  // the rise reached the top of the scale by itself
        } else if (Due(client, topMs)) {
            SwingClickAt(client, topMs);
            a.step = kTopClicked;
        }
    }
    // After a long frame (a screenshot written, a slow machine) both clicks may be due at once.
    if (a.step == kTopClicked && !g.gaugeRising) {
        const uint32_t impactMs = g.gaugeTop + (a.clicks.endMs - a.clicks.topMs);
        if (Due(client, impactMs)) {
            SwingClickAt(client, impactMs);
            a.step = kDone;
        }
    }
}

}  // namespace

void RunAutoplay(Client& client) {
    AutoplayState& a = client.matchExtras.autoplay;
    if (!a.enabled) {
        return;
    }
    if (client.shell.gameState == GameState::Swing) {
        Swinging(client);
    } else if (client.shell.gameState == GameState::Playing) {
        Aiming(client);
    }
}

bool AutoplayPlanning(const Client& client) {
    const AutoplayState& a = client.matchExtras.autoplay;
    return a.enabled && a.step == kPlanning && a.search.stage != physics::PlanStage::Done &&
           client.shell.gameState == GameState::Playing && LocalTurnActive(client);
}

}  // namespace shell
