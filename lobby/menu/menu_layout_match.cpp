// The New match screen: the course and its holes on the left, the game, the players and the
// options on the right.

#include <algorithm>

#include "lobby/menu/menu_layout.h"

namespace menu {

namespace {

constexpr int kLeft = 24;
constexpr int kRight = 404;
constexpr int kRightEnd = 776;

std::string WithThousands(int n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-') {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

void LayoutCourse(const MenuState& s, std::vector<Widget>& out) {
    const Language lang = LanguageOfState(s);
    out.push_back(Label({kLeft, 52, 384, 70}, Say(lang, Text::kCourse)));
    int y = 72;
    for (size_t i = 0; i < s.courses.size() && i < 3; ++i) {
        const lobby::CourseSummary& c = s.courses[i];
        const std::string facts =
            Say(lang, Text::kCourseFacts,
                {std::to_string(c.holes), std::to_string(c.par), WithThousands(c.yards)});
        out.push_back(Choice({Action::kCourse, static_cast<int>(i)}, {kLeft, y, 384, y + 34},
                             c.name + "  " + facts, s.match.course == c.number));
        y += 40;
    }
    const lobby::CourseSummary* course = ChosenCourse(s, s.match.course);
    if (course == nullptr || course->holeList.empty()) {
        return;
    }
    LayoutHolePicker(lang, *course, s.previewHole, Action::kPreviewHole, kLeft, 194, out);

    out.push_back(Label({214, 300, 384, 318}, Say(lang, Text::kHoles)));
    const std::pair<HoleSpan, Text> spans[] = {{HoleSpan::kAll, Text::kHolesAll},
                                               {HoleSpan::kFront, Text::kHolesFront},
                                               {HoleSpan::kBack, Text::kHolesBack},
                                               {HoleSpan::kRange, Text::kHolesRange}};
    y = 320;
    for (const auto& [span, text] : spans) {
        const bool possible = span != HoleSpan::kBack || course->holes > 9;
        out.push_back(Choice({Action::kSpan, static_cast<int>(span)}, {214, y, 384, y + 28}, Say(lang, text),
                             s.match.span == span, possible));
        y += 32;
    }
    int first = 1;
    int last = 1;
    ResolveHoles(s.match, course->holes, first, last);
    if (s.match.span == HoleSpan::kRange) {
        out.push_back(Button({Action::kRangeFirst, -1}, {214, 452, 244, 480}, "-"));
        out.push_back(Label({248, 456, 312, 478}, Say(lang, Text::kFrom, {std::to_string(first)}),
                            WidgetKind::kLabel, 1));
        out.push_back(Button({Action::kRangeFirst, +1}, {316, 452, 346, 480}, "+"));
        out.push_back(Button({Action::kRangeLast, -1}, {214, 486, 244, 514}, "-"));
        out.push_back(
            Label({248, 490, 312, 512}, Say(lang, Text::kTo, {std::to_string(last)}), WidgetKind::kLabel, 1));
        out.push_back(Button({Action::kRangeLast, +1}, {316, 486, 346, 514}, "+"));
    } else {
        out.push_back(Label({214, 456, 384, 476}, HolesText(lang, first, last), WidgetKind::kNote));
    }
}

void LayoutGame(const MenuState& s, std::vector<Widget>& out) {
    const Language lang = LanguageOfState(s);
    out.push_back(Label({kRight, 52, kRightEnd, 70}, Say(lang, Text::kMode)));
    int x = kRight;
    for (const GameMode mode : kGameModes) {
        out.push_back(Choice({Action::kMode, static_cast<int>(mode)}, {x, 72, x + 120, 102},
                             Say(lang, ModeText(mode)), s.match.mode == mode));
        x += 126;
    }
    out.push_back(Label({kRight, 110, kRightEnd, 128}, Say(lang, Text::kDifficulty)));
    x = kRight;
    for (int level = 2; level >= 0; --level) {
        out.push_back(Choice({Action::kLevel, level}, {x, 130, x + 120, 160}, Say(lang, LevelText(level)),
                             s.match.level == level));
        x += 126;
    }
}

void LayoutSeats(const MenuState& s, std::vector<Widget>& out) {
    const Language lang = LanguageOfState(s);
    out.push_back(Label({kRight, 170, 500, 188}, Say(lang, Text::kSeats)));
    if (HasFriendSeat(s.match)) {
        out.push_back(Label({500, 172, kRightEnd, 188}, Say(lang, Text::kHostedNote), WidgetKind::kNote));
    }
    LocalSetup local;
    local.playerName = s.settings.name;
    local.language = s.settings.language;
    const MatchArguments check = BuildMatchArguments(s.match, {s.match.course, 18}, local);
    for (int i = 0; i < kSeats; ++i) {
        const SeatChoice& seat = s.match.seats[static_cast<size_t>(i)];
        const int y = 190 + i * 40;
        out.push_back(Button({Action::kSeatKind, i}, {kRight, y, kRight + 110, y + 28},
                             Say(lang, SeatKindText(seat.kind))));
        if (seat.kind == SeatKind::kOpen) {
            continue;
        }
        Widget name;
        name.kind = WidgetKind::kField;
        name.id = {Action::kSeatName, i};
        name.rect = {kRight + 116, y, kRight + 256, y + 28};
        name.text = SeatName(s.match, i, s.settings.name);
        name.enabled = seat.kind != SeatKind::kMe;  // the player's own name comes from the settings
        out.push_back(name);
        if (seat.kind == SeatKind::kComputer) {
            out.push_back(Button({Action::kSeatLevel, i}, {kRight + 262, y, kRightEnd, y + 28},
                                 Say(lang, ComputerLevelText(seat.level))));
        }
        if (check.seat == i) {
            Widget note = Label({kRight + 116, y + 28, kRightEnd, y + 40},
                                Say(lang, NameProblemText(check.problem)), WidgetKind::kNote);
            note.error = true;
            out.push_back(note);
        }
    }
}

void LayoutOptions(const MenuState& s, std::vector<Widget>& out) {
    const Language lang = LanguageOfState(s);
    const ApplicableOptions applies = OptionsThatApply(s.match);
    out.push_back(Label({kRight, 352, kRightEnd, 370}, Say(lang, Text::kOptions)));
    if (applies.stake) {
        out.push_back(Button({Action::kStake, -1}, {kRight, 372, kRight + 30, 398}, "-", s.match.stake > 0));
        out.push_back(Label({kRight + 34, 376, kRight + 184, 396},
                            Say(lang, Text::kStake, {std::to_string(s.match.stake)}), WidgetKind::kLabel, 1));
        out.push_back(Button({Action::kStake, +1}, {kRight + 188, 372, kRight + 218, 398}, "+"));
    } else {
        out.push_back(Label({kRight, 378, kRightEnd, 396}, Say(lang, Text::kBettingNote), WidgetKind::kNote));
    }
    const struct {
        MatchToggle toggle;
        Text text;
        bool on;
        bool applies;
    } toggles[] = {
        {MatchToggle::kNear, Text::kNearPin, s.match.nearAward, applies.awards},
        {MatchToggle::kLongest, Text::kLongestDrive, s.match.longestAward, applies.awards},
        {MatchToggle::kConcede, Text::kConcede, s.match.concede, applies.concede},
        {MatchToggle::kTeam, Text::kTeamPlay, s.match.teamPlay, applies.teamPlay},
        {MatchToggle::kFree, Text::kFreeGame, s.match.freeGame, true},
        {MatchToggle::kObservers, Text::kObservers, s.match.observers, true},
        {MatchToggle::kObserverChat, Text::kObserverChat, s.match.observerChat, s.match.observers},
    };
    int i = 0;
    for (const auto& t : toggles) {
        const int x = i % 2 == 0 ? kRight : kRight + 188;
        const int y = 404 + (i / 2) * 32;
        out.push_back(Choice({Action::kToggle, static_cast<int>(t.toggle)}, {x, y, x + 184, y + 28},
                             Say(lang, t.text), t.on && t.applies, t.applies));
        ++i;
    }
}

}  // namespace

void LayoutNewMatch(const MenuState& state, std::vector<Widget>& out) {
    const Language lang = LanguageOfState(state);
    LayoutFrame(state, Text::kNewMatch, out);
    LayoutCourse(state, out);
    LayoutGame(state, out);
    LayoutSeats(state, out);
    LayoutOptions(state, out);
    out.push_back(Button({Action::kBack, 0}, {kRight, 536, kRight + 120, 568}, Say(lang, Text::kBack)));
    out.push_back(Button({Action::kStartMatch, 0}, {kRightEnd - 180, 536, kRightEnd, 568},
                         Say(lang, Text::kStartMatch), !state.courses.empty()));
}

}  // namespace menu
