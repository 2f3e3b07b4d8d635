#include "tools/golfround/hole_round.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

#include "game/core/game_paths.h"
#include "game/core/geometry.h"
#include "game/core/surface_kind.h"
#include "game/course/object_texels.h"
#include "game/physics/ball_flight.h"
#include "game/physics/golfer/plan_search.h"
#include "game/physics/golfer/plan_trial.h"
#include "game/rules/next_turn.h"
#include "game/rules/stroke_rules.h"
#include "game/rules/turn_prep.h"
#include "game/shell/launch/launch_files.h"
#include "game/shell/match/swing.h"

namespace golfround {

namespace {

// More turns than any hole takes before the stroke limit ends it.
constexpr int kMaxTurns = 64;

physics::ShotWorld WorldOf(const PlayableHole& h) {
    return {h.collision.get(), &h.hole.grid, &h.hole.objects, h.opacity};
}

double ProcessorMs(std::clock_t from, std::clock_t to) {
    return 1000.0 * static_cast<double>(to - from) / CLOCKS_PER_SEC;
}

uint32_t Seed(core::Rand15& rand) {
    return static_cast<uint32_t>(rand.Next()) << 15 | static_cast<uint32_t>(rand.Next());
}

}  // namespace

bool LoadPlayableHole(present::Display& display, int course, int number, PlayableHole& out,
                      std::string& error) {
    out.number = number;
    const std::string iniPath = core::HoleFilePath(course, number, "Hole.ini").text;
    std::ifstream in(iniPath, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) {
        error = iniPath + ": cannot be read";
        return false;
    }
    if (!shell::ParseHoleSettings(bytes, out.settings)) {
        error = iniPath + ": no readable hole settings";
        return false;
    }
    if (!course::LoadHole(out.hole, *display.device, course, number, error)) {
        return false;
    }
    course::PrepareHole(out.hole, out.settings.tee, out.settings.defaultAim, out.settings.pin);
    out.seated = std::make_unique<core::FnxModel>(*out.hole.HoleModel);
    out.collision = std::make_unique<core::FnxModel>(*out.hole.HoleModel);
    out.opacity = course::OpacityFromTextures(out.hole.HoleTextures);
    return true;
}

void ReleasePlayableHole(PlayableHole& hole) {
    hole.opacity = nullptr;
    hole.collision.reset();
    hole.seated.reset();
    course::UnloadHole(hole.hole);
}

HoleFigures PlayHole(PlayableHole& h, Golfer& golfer, std::vector<double>& planMs) {
    HoleFigures figures;
    figures.par = h.settings.par;
    figures.fairwayChance = figures.par >= 4;
    rules::MatchRules match;
    rules::RuleOptions options;
    options.gameLevel = golfer.gameLevel;
    options.startHole = options.endHole = h.number;
    rules::ResetRulesForHole(match, h.number, figures.par, h.hole.TeePoint);
    match.pin = h.hole.MapPinPoint;
    physics::HoleMarks marks{h.hole.TeePoint, h.hole.DefaultAim, h.hole.MapPinPoint};
    const physics::ShotWorld world = WorldOf(h);
    const physics::GolferHand& hand = golfer.hand;
    physics::ShotInput shot;
    physics::Wind wind;
    physics::SpinChoice spin;
    int8_t lastContact = -1;
    rules::PlayerRecord& player = match.players[0];
    for (int turn = 0; turn < kMaxTurns; ++turn) {
        rules::DriverView view;
        view.world = &world;
        view.skyCount = 1;
        view.wind = wind;
        view.lastContactSurface = lastContact;
        const rules::TurnAnnouncement next =
            rules::NextTurnStep(match, options, marks, shot, view, golfer.game);
        if (next.holeOver) {
            break;
        }
        wind = next.wind;
        shot = next.turn;
        rules::PrepareTurn(shot, match, options, marks, world);
        course::FaceObjects(*h.collision, *h.seated, h.hole.objects,
                            course::ViewAngle(shot.ballPos, shot.aimTarget, 0.0f));
        physics::PlanRequest request;
        request.world = world;
        request.turn = shot;
        request.pin = match.pin;
        request.wind = wind;
        request.par = match.par;
        request.strokes = player.strokes;
        request.gameLevel = golfer.gameLevel;
        request.hand = hand;
        request.seed = Seed(golfer.thoughts);
        const std::clock_t start = std::clock();
        const physics::ShotPlan plan = physics::PlanShot(request);
        planMs.push_back(ProcessorMs(start, std::clock()));
        // He takes a few seconds over the shot: the wind drifts about every other time.
        if (golfer.game.Next() % 2 == 0) {
            request.wind = wind = physics::WindStep(wind, false, golfer.game);
        }
        core::Rand15 launchRand;
        launchRand.Seed(Seed(golfer.game));
        physics::ShotInput launched;
        const physics::GaugeReadings readings = physics::LaunchPlan(
            request, plan, physics::DrawHandErrors(hand, golfer.swings), launchRand, launched);
        const physics::ShotFacts facts{
            golfer.gameLevel, match.par, player.strokes, match.pin,
            shell::ImpactErrorFromByte(shell::ImpactErrorByte(readings.impactError))};
        physics::ShotTrajectory path;
        lastContact = static_cast<int8_t>(physics::SimulateShot(world, facts, launched, path).surfaceKind);
        figures.putts += shot.lieClass == physics::kLiePutting;
        if (turn == 0 && figures.fairwayChance) {
            figures.fairwayHit = launched.surface == core::kSurfaceFairway;
        }
        const int before = player.strokes;
        rules::ShotEnded(match, options, launched, 0, spin, &world);
        figures.penalties += player.strokes - before;
        const bool holed = launched.finished && !launched.limitReached;
        if ((launched.surface == core::kSurfaceGreen || holed) && player.strokes <= figures.par - 2) {
            figures.greenInRegulation = true;
        }
        figures.atLimit = launched.limitReached != 0;
        if (golfer.tellShots) {
            std::fprintf(
                stderr,
                "  hole %2d stroke %2d lie %d club %2d mark %5.1f spin %d%d%s expects %4.2f: %5.1f yd to "
                "%.1f yd from the pin on %s%s\n",
                h.number, before, shot.lieClass, plan.club, plan.topMark, plan.spin.backspin,
                plan.spin.sidespin, plan.bite ? " bite" : "", plan.expectedStrokes,
                core::DistanceXZ(shot.ballPos, launched.ballPos),
                core::DistanceXZ(launched.ballPos, match.pin),
                core::kSurfaceCodes[launched.surface % core::kSurfaceKindCount],
                holed                   ? ", holed"
                : launched.limitReached ? ", the limit"
                                        : "");
            std::fprintf(stderr, "    from %.2f,%.2f aim %.2f,%.2f pin %.2f,%.2f\n", shot.ballPos.x,
                         shot.ballPos.z, plan.aim.x, plan.aim.z, match.pin.x, match.pin.z);
        }
        shot = launched;
    }
    figures.strokes =
        match.holeSettled ? match.players[0].scorecard[rules::HoleIndex(h.number)] : player.strokes;
    return figures;
}

}  // namespace golfround
