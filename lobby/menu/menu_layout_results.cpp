// The results of a round (the final scoreboard: strokes per hole, totals, balls won or lost) and
// the list of past rounds with the best round per course.

#include <algorithm>

#include "lobby/menu/menu_layout.h"
#include "lobby/menu/round_summary.h"

namespace menu {

namespace {

constexpr int kTableLeft = 20;
constexpr int kTableRight = 780;
constexpr int kNameWidth = 124;
constexpr int kTotalWidth = 84;
constexpr int kBallsWidth = 72;
constexpr int kRowHeight = 26;
constexpr size_t kHistoryRows = 11;

Text ModeTextOf(const std::string& mode) {
    for (const GameMode m : kGameModes) {
        if (mode == GameModeName(m)) {
            return ModeText(m);
        }
    }
    return Text::kModeStroke;
}

const RoundRecord* ShownRound(const MenuState& s) {
    if (s.showingLastResult) {
        return &s.run.round;
    }
    return s.historyPick < s.history.size() ? &s.history[s.historyPick] : nullptr;
}

std::string RoundTitle(Language lang, const RoundRecord& r) {
    return r.courseName + ",  " + HolesText(lang, r.firstHole, r.lastHole) + ",  " +
           Say(lang, ModeTextOf(r.mode)) + ",  " + r.date;
}

void Cell(std::vector<Widget>& out, int left, int right, int y, const std::string& text, WidgetKind kind,
          int align) {
    out.push_back(Label({left, y, right, y + kRowHeight}, text, kind, align));
}

void LayoutTable(const MenuState& s, const RoundRecord& r, std::vector<Widget>& out) {
    const Language lang = LanguageOfState(s);
    const std::vector<int> pars = ParsOf(r, s.courses);
    const int holes = std::max(1, r.lastHole - r.firstHole + 1);
    const bool money =
        r.mode != GameModeName(GameMode::kStroke) ||
        std::any_of(r.players.begin(), r.players.end(), [](const PlayerRound& p) { return p.money != 0; });
    const int holesRight = kTableRight - kTotalWidth - (money ? kBallsWidth : 0);
    const int cell = std::min(34, (holesRight - kTableLeft - kNameWidth) / holes);
    const int holesLeft = kTableLeft + kNameWidth;
    int y = 86;
    out.push_back(Label({kTableLeft - 6, y - 6, kTableRight + 6,
                         y + kRowHeight * (2 + static_cast<int>(r.players.size())) + 6},
                        "", WidgetKind::kPanel));
    // The header: hole numbers, then the par of each.
    Cell(out, kTableLeft, holesLeft, y, Say(lang, Text::kHoles), WidgetKind::kNote, 0);
    Cell(out, kTableLeft, holesLeft, y + kRowHeight, Say(lang, Text::kPar), WidgetKind::kNote, 0);
    int parTotal = 0;
    for (int i = 0; i < holes; ++i) {
        const int x = holesLeft + i * cell;
        const int par = static_cast<size_t>(i) < pars.size() ? pars[static_cast<size_t>(i)] : 0;
        parTotal += par;
        Cell(out, x, x + cell, y, std::to_string(r.firstHole + i), WidgetKind::kNote, 1);
        Cell(out, x, x + cell, y + kRowHeight, par > 0 ? std::to_string(par) : "", WidgetKind::kNote, 1);
    }
    Cell(out, holesRight, holesRight + kTotalWidth, y, Say(lang, Text::kTotal), WidgetKind::kNote, 1);
    Cell(out, holesRight, holesRight + kTotalWidth, y + kRowHeight, std::to_string(parTotal),
         WidgetKind::kNote, 1);
    if (money) {
        Cell(out, kTableRight - kBallsWidth, kTableRight, y, Say(lang, Text::kBalls), WidgetKind::kNote, 2);
    }
    y += 2 * kRowHeight;
    for (const PlayerRound& p : r.players) {
        Widget name = Label({kTableLeft, y, holesLeft, y + kRowHeight}, p.name, WidgetKind::kLabel, 0);
        name.on = p.name == r.me;
        out.push_back(name);
        int strokes = 0;
        for (int i = 0; i < holes; ++i) {
            const int x = holesLeft + i * cell;
            const int s = static_cast<size_t>(i) < p.strokes.size() ? p.strokes[static_cast<size_t>(i)] : 0;
            strokes += s;
            Cell(out, x, x + cell, y, s > 0 ? std::to_string(s) : "-", WidgetKind::kLabel, 1);
        }
        const int total = p.finished ? p.total : strokes;
        Cell(out, holesRight, holesRight + kTotalWidth, y,
             std::to_string(total) + " (" + OverParText(OverPar(p, pars)) + ")", WidgetKind::kLabel, 1);
        if (money) {
            Cell(out, kTableRight - kBallsWidth, kTableRight, y,
                 (p.money > 0 ? "+" : "") + std::to_string(p.money), WidgetKind::kLabel, 2);
        }
        y += kRowHeight;
    }
}

}  // namespace

void LayoutResults(const MenuState& state, std::vector<Widget>& out) {
    const Language lang = LanguageOfState(state);
    LayoutFrame(state, Text::kResults, out);
    if (const RoundRecord* r = ShownRound(state)) {
        out.push_back(Label({24, 52, 776, 72}, RoundTitle(lang, *r), WidgetKind::kNote));
        LayoutTable(state, *r, out);
        if (!r->complete) {
            Widget note = Label({24, 500, 776, 520}, Say(lang, Text::kNoResult), WidgetKind::kNote, 1);
            note.error = true;
            out.push_back(note);
        }
    }
    if (state.showingLastResult && state.run.practice) {  // the hole once more
        out.push_back(Button({Action::kStartPractice, 0}, {404, 536, 584, 568}, Say(lang, Text::kPlayHole)));
    } else {
        out.push_back(Button({Action::kOpenScreen, static_cast<int>(Screen::kHistory)}, {404, 536, 584, 568},
                             Say(lang, Text::kPastRounds)));
    }
    out.push_back(Button({Action::kResultsDone, 0}, {596, 536, 776, 568}, Say(lang, Text::kDone)));
}

void LayoutHistory(const MenuState& state, std::vector<Widget>& out) {
    const Language lang = LanguageOfState(state);
    LayoutFrame(state, Text::kPastRounds, out);
    int y = 52;
    for (const BestRound& best : BestPerCourse(state.history, state.courses)) {
        if (y > 100) {
            break;
        }
        const RoundRecord& r = state.history[best.round];
        const std::string score =
            std::to_string(best.score.strokes) + " (" + OverParText(best.score.overPar) + ")";
        out.push_back(
            Label({24, y, 776, y + 22}, Say(lang, Text::kBestRound, {best.courseName, score, r.date})));
        y += 24;
    }
    if (state.history.empty()) {
        out.push_back(Label({24, 140, 776, 170}, Say(lang, Text::kNoRounds), WidgetKind::kLabel, 1));
    }
    y = 130;
    for (size_t shown = 0; shown < kHistoryRows && shown < state.history.size(); ++shown) {
        const size_t index = state.history.size() - 1 - shown;  // newest first
        const RoundRecord& r = state.history[index];
        const RoundScore score = ScoreOf(r, ParsOf(r, state.courses));
        const std::string result =
            score.played ? std::to_string(score.strokes) + " (" + OverParText(score.overPar) + ")"
                         : Say(lang, Text::kWatched);
        const std::string holes = HolesText(lang, r.firstHole, r.lastHole);
        Widget row = Button({Action::kHistoryRound, static_cast<int>(index)}, {24, y, 776, y + 30},
                            Say(lang, Text::kRoundLine, {r.date, r.courseName + ", " + holes, result}));
        row.align = 0;
        out.push_back(row);
        y += 34;
    }
    out.push_back(Button({Action::kBack, 0}, {596, 536, 776, 568}, Say(lang, Text::kBack)));
}

}  // namespace menu
