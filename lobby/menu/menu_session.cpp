#include "lobby/menu/menu_session.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>

#include "platform/local_addresses.h"
#include "platform/window.h"

namespace menu {

namespace {

// Ravelin's exit statuses (ravelin_options.cpp lists them for --help).
constexpr int kExitTimeUp = 1;
constexpr int kExitBadSettings = 2;
constexpr int kExitClientError = 4;
constexpr int kExitJoinRefused = 5;
constexpr int kExitLinkLost = 6;
// How long a match asked to stop may take before it is made to.
constexpr uint64_t kStopGraceMs = 8000;

std::string LocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (const std::tm* t = std::localtime(&now)) {
        local = *t;
    }
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// The round about to be played: the match set up last, or the hole practised.
RoundRecord NewRound(const MenuState& s, bool practice) {
    MatchChoice m = s.settings.lastMatch;
    if (practice && static_cast<size_t>(s.practiceCourse) < s.courses.size()) {
        m = MatchChoice{};
        m.course = s.courses[static_cast<size_t>(s.practiceCourse)].number;
        m.span = HoleSpan::kRange;
        m.firstHole = m.lastHole = s.practiceHole;
    }
    RoundRecord r;
    r.practice = practice;
    r.date = LocalDate();
    r.course = m.course;
    if (const lobby::CourseSummary* c = ChosenCourse(s, m.course)) {
        r.courseName = c->name;
        ResolveHoles(m, c->holes, r.firstHole, r.lastHole);
    }
    r.mode = GameModeName(m.mode);
    const bool playing = std::any_of(m.seats.begin(), m.seats.end(),
                                     [](const SeatChoice& seat) { return seat.kind == SeatKind::kMe; });
    r.me = playing ? s.settings.name : std::string();
    return r;
}

void TakeEvent(MatchRun& run, const nlohmann::json& j) {
    const std::string event = j.value("event", std::string());
    if (event == "hosting") {
        run.port = j.value("port", 0);
        run.code = j.value("code", std::string());
    } else if (event == "joined" && j.value("reason", std::string()).rfind("player", 0) == 0) {
        run.joined.push_back(j.value("name", std::string()));
    } else if (event == "started") {
        run.started = true;
        if (run.joining && j.contains("course")) {  // the host's match, as the joiner was told it
            RoundRecord& r = run.round;
            r.course = j.value("course", 0);
            r.courseName = j.value("course_name", std::string());
            r.firstHole = j.value("first_hole", 1);
            r.lastHole = std::max(r.firstHole, j.value("last_hole", r.firstHole));
            r.mode = GameModeName(kGameModes[static_cast<size_t>(std::clamp(j.value("mode", 0), 0, 2))]);
            r.me =
                j.value("reason", std::string()) == "plays" ? j.value("name", std::string()) : std::string();
        }
    } else if (event == "port_mapping") {
        run.portMapped = j.value("mapped", 0) == 1 ? 1 : 0;
    }
}

void StartMatch(MenuSession& session, const std::vector<std::string>& args, bool practice) {
    MenuState& s = session.state;
    SaveSettings(session.settingsFile, s.settings);
    std::string error;
    // The game takes the player's window scale and volumes from its environment.
    const std::vector<std::string> environment = {
        "BRIGHTLEA_WINDOW_SCALE=" + std::to_string(s.settings.scale),
        "BRIGHTLEA_SOUND_VOLUME=" + std::to_string(s.settings.soundVolume),
        "BRIGHTLEA_MUSIC_VOLUME=" + std::to_string(s.settings.musicVolume)};
    if (!StartMatchProcess(session.match, session.ravelin, args, environment, session.logFile, error)) {
        s.message = {Text::kCannotStart, {error}, true};
        return;
    }
    s.run = MatchRun{};
    s.run.active = true;
    s.run.hosted = std::find(args.begin(), args.end(), "--host") != args.end();
    s.run.joining = std::find(args.begin(), args.end(), "--code") != args.end() && !s.run.hosted;
    s.run.practice = practice;
    s.run.round = NewRound(s, practice);
    if (s.run.hosted) {
        s.run.addresses = platform::LocalAddresses();
        for (int i = 0; i < kSeats; ++i) {
            if (s.settings.lastMatch.seats[static_cast<size_t>(i)].kind == SeatKind::kFriend) {
                s.run.remote.push_back(SeatName(s.settings.lastMatch, i, s.settings.name));
            }
        }
    }
    s.message = {};
    s.focus = {};
    session.stopAskedMs = 0;
    if (s.run.hosted || s.run.joining) {
        s.screen = Screen::kWaiting;
    } else {
        s.screen = Screen::kPlaying;  // the game's window takes the screen
    }
}

void EndMatch(MenuSession& session) {
    MenuState& s = session.state;
    s.run.active = false;
    const int status = session.match.exitStatus;
    const RoundRecord& round = s.run.round;
    const bool scored = std::any_of(round.players.begin(), round.players.end(),
                                    [](const PlayerRound& p) { return !p.strokes.empty() || p.finished; });
    if (scored && !round.practice) {
        AppendRound(session.roundsFile, round);
        s.history.push_back(round);
    }
    s.message = status == 0 || s.run.cancelled ? Message{} : EndMessage(status, LastWords(session.match));
    s.focus = {};
    if (scored) {
        s.screen = Screen::kResults;
        s.showingLastResult = true;
    } else {
        s.screen = Screen::kMain;
    }
    session.dirty = true;
}

}  // namespace

bool WantsWindow(const MenuSession& session) {
    return !session.state.quit && !(session.state.run.active && session.state.screen == Screen::kPlaying);
}

Message EndMessage(int exitStatus, const std::string& lastWords) {
    switch (exitStatus) {
        case kExitTimeUp:
        case kExitBadSettings:
            if (const size_t club = lastWords.find("Club_");
                club != std::string::npos && lastWords.find("does not have") != std::string::npos) {
                return {Text::kCourseMissing, {lastWords.substr(club, 7)}, true};  // a joiner without it
            }
            return {Text::kMatchFailed, {lastWords}, true};
        case kExitClientError:
            return {Text::kClientFailed, {}, true};
        case kExitJoinRefused:
            if (lastWords.find("join code") != std::string::npos) {
                return {Text::kWrongCode, {}, true};
            }
            if (lastWords.find("started") != std::string::npos) {
                return {Text::kAlreadyStarted, {}, true};
            }
            if (lastWords.find("connect") != std::string::npos ||
                lastWords.find("resolve") != std::string::npos) {
                return {Text::kHostUnreachable, {lastWords}, true};
            }
            return {Text::kMatchFailed, {lastWords}, true};
        case kExitLinkLost:
            return {Text::kLinkLost, {}, true};
        default:
            return {Text::kMatchFailed, {lastWords}, true};
    }
}

void HandleRequest(MenuSession& session, const MenuRequest& request) {
    MenuState& s = session.state;
    switch (request.kind) {
        case RequestKind::kStartMatch:
        case RequestKind::kStartPractice:
            StartMatch(session, request.args, request.kind == RequestKind::kStartPractice);
            break;
        case RequestKind::kStopMatch:
            s.run.cancelled = !s.run.started;
            if (!SendMatchCommand(session.match, "close") || s.run.joining) {
                StopMatchProcess(session.match, false);  // a joiner takes no commands: it is stopped
            }
            break;
        case RequestKind::kStartHosted:
            SendMatchCommand(session.match, "start");
            break;
        case RequestKind::kSaveSettings:
            session.reopenWindow = true;  // the window may have to show another way
            s.message = SaveSettings(session.settingsFile, s.settings)
                            ? Message{Text::kSaved, {}, false}
                            : Message{Text::kSettingsNotSaved, {}, true};
            break;
        case RequestKind::kQuit:
            if (s.run.active) {
                SendMatchCommand(session.match, "close");
            }
            s.quit = true;
            break;
        case RequestKind::kNone:
            break;
    }
    session.dirty = true;
}

void PollMatch(MenuSession& session, uint64_t nowMs) {
    MenuState& s = session.state;
    if (!s.run.active) {
        return;
    }
    for (const std::string& line : TakeOutputLines(session.match)) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("event")) {
            TakeEvent(s.run, j);
        } else {
            TakeReportLine(s.run.round, line);
        }
        session.dirty = true;
    }
    if (s.screen == Screen::kWaiting && s.run.started) {
        s.screen = Screen::kPlaying;
    }
    if (s.quit && session.stopAskedMs == 0) {
        session.stopAskedMs = nowMs;
    }
    if (session.stopAskedMs != 0 && nowMs - session.stopAskedMs > kStopGraceMs) {
        StopMatchProcess(session.match, true);
    }
    if (MatchEnded(session.match)) {
        for (const std::string& line : TakeOutputLines(session.match)) {
            TakeReportLine(s.run.round, line);
        }
        EndMatch(session);
    }
}

}  // namespace menu
