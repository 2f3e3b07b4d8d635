#include "lobby/menu/menu_input.h"

#include <algorithm>
#include <array>

#include "lobby/menu/guide_text.h"
#include "lobby/menu/menu_layout.h"
#include "lobby/ravelin_options.h"
#include "platform/code_page.h"
#include "platform/keys.h"

namespace menu {

namespace {

// Typed text beyond these is dropped; names longer than the game takes are typed and then told.
constexpr size_t kMaxNameTyped = 32;
constexpr size_t kMaxAddressTyped = 96;
constexpr std::array<int, 11> kStakes{0, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};

int StepStake(int stake, int direction) {
    const int count = static_cast<int>(kStakes.size());
    int index = static_cast<int>(std::lower_bound(kStakes.begin(), kStakes.end(), stake) - kStakes.begin());
    if (direction > 0) {
        index += index < count && kStakes[static_cast<size_t>(index)] == stake ? 1 : 0;
    } else {
        index -= 1;
    }
    return kStakes[static_cast<size_t>(std::clamp(index, 0, count - 1))];
}

bool SomeOtherSeatIsMe(const MatchChoice& m, int seat) {
    for (int i = 0; i < kSeats; ++i) {
        if (i != seat && m.seats[static_cast<size_t>(i)].kind == SeatKind::kMe) {
            return true;
        }
    }
    return false;
}

void CycleSeatKind(MatchChoice& m, int seat) {
    SeatChoice& s = m.seats[static_cast<size_t>(seat)];
    constexpr SeatKind kOrder[] = {SeatKind::kOpen, SeatKind::kMe, SeatKind::kComputer, SeatKind::kFriend};
    size_t at =
        static_cast<size_t>(std::find(std::begin(kOrder), std::end(kOrder), s.kind) - std::begin(kOrder));
    do {
        at = (at + 1) % std::size(kOrder);
    } while (kOrder[at] == SeatKind::kMe && SomeOtherSeatIsMe(m, seat));
    s.kind = kOrder[at];
    s.name.clear();  // a new kind of seat starts with its own default name
}

void CycleComputerLevel(SeatChoice& s) {
    const auto at = std::find(kComputerLevels.begin(), kComputerLevels.end(), s.level);
    s.level = at + 1 == kComputerLevels.end() ? kComputerLevels.front() : *(at + 1);
}

void Toggle(MatchChoice& m, MatchToggle toggle) {
    bool* flags[] = {&m.nearAward, &m.longestAward, &m.concede,     &m.teamPlay,
                     &m.freeGame,  &m.observers,    &m.observerChat};
    bool& flag = *flags[static_cast<size_t>(toggle)];
    flag = !flag;
}

int CourseHoleCount(const MenuState& s, int course) {
    const lobby::CourseSummary* c = ChosenCourse(s, course);
    return c == nullptr ? 1 : std::max(c->holes, 1);
}

void StepRange(MenuState& s, bool first, int direction) {
    MatchChoice& m = s.match;
    int from = 1;
    int to = 1;
    ResolveHoles(m, CourseHoleCount(s, m.course), from, to);
    const int holes = CourseHoleCount(s, m.course);
    if (first) {
        from = std::clamp(from + direction, 1, holes);
        to = std::max(to, from);
    } else {
        to = std::clamp(to + direction, 1, holes);
        from = std::min(from, to);
    }
    m.firstHole = from;
    m.lastHole = to;
    s.previewHole = first ? from : to;
}

void OpenScreen(MenuState& s, Screen screen) {
    s.screen = screen;
    s.focus = {};
    s.composing.clear();
    s.message = {};
    if (screen == Screen::kNewMatch) {
        s.match = s.settings.lastMatch;
        if (ChosenCourse(s, s.match.course) == nullptr && !s.courses.empty()) {
            s.match.course = s.courses.front().number;
        }
        s.previewHole = 1;
    } else if (screen == Screen::kSettings) {
        s.draft = s.settings;
    }
}

MenuRequest StartRequest(MenuState& s, const MatchChoice& choice) {
    MenuRequest r;
    r.args = MatchOptions(s, choice);
    if (!r.args.empty()) {
        r.kind = RequestKind::kStartMatch;
        s.settings.lastMatch = choice;
    }
    return r;
}

void PressNewMatch(MenuState& s, WidgetId id) {
    MatchChoice& m = s.match;
    switch (id.action) {
        case Action::kCourse:
            if (id.arg >= 0 && static_cast<size_t>(id.arg) < s.courses.size()) {
                m.course = s.courses[static_cast<size_t>(id.arg)].number;
                s.previewHole = 1;
            }
            break;
        case Action::kPreviewHole:
            s.previewHole = std::clamp(s.previewHole + id.arg, 1, CourseHoleCount(s, m.course));
            break;
        case Action::kSpan:
            m.span = static_cast<HoleSpan>(id.arg);
            break;
        case Action::kRangeFirst:
        case Action::kRangeLast:
            StepRange(s, id.action == Action::kRangeFirst, id.arg);
            break;
        case Action::kMode:
            m.mode = static_cast<GameMode>(id.arg);
            break;
        case Action::kLevel:
            m.level = std::clamp(id.arg, 0, 2);
            break;
        case Action::kStake:
            m.stake = StepStake(m.stake, id.arg);
            break;
        case Action::kToggle:
            Toggle(m, static_cast<MatchToggle>(id.arg));
            break;
        case Action::kSeatKind:
            CycleSeatKind(m, id.arg);
            break;
        case Action::kSeatLevel:
            CycleComputerLevel(m.seats[static_cast<size_t>(id.arg)]);
            break;
        default:
            break;
    }
}

// A hole played alone at the beginner's level, kept out of the rounds (and out of Play now).
MenuRequest PracticeRequest(MenuState& s) {
    if (static_cast<size_t>(s.practiceCourse) >= s.courses.size()) {
        s.message = {Text::kNoCourses, {s.dataDir}, true};
        return {};
    }
    MatchChoice practice;
    practice.course = s.courses[static_cast<size_t>(s.practiceCourse)].number;
    practice.span = HoleSpan::kRange;
    practice.firstHole = practice.lastHole = s.practiceHole;
    practice.level = 2;
    MenuRequest r{RequestKind::kStartPractice, MatchOptions(s, practice)};
    return r.args.empty() ? MenuRequest{} : r;
}

// The Settings screen's presses; a save comes back as a request.
MenuRequest PressSettings(MenuState& s, WidgetId id) {
    MenuSettings& d = s.draft;
    switch (id.action) {
        case Action::kSettingLanguage:
            if (id.arg >= 0 && id.arg < static_cast<int>(std::size(kLanguageCodes))) {
                d.language = kLanguageCodes[id.arg];
            }
            break;
        case Action::kSettingWindowed:
            d.windowed = id.arg == 1;
            break;
        case Action::kSettingScale:
            d.scale = std::clamp(d.scale + id.arg, 0, kMaxScale);
            break;
        case Action::kSettingSound:
            d.soundVolume = std::clamp(d.soundVolume + id.arg, 0, 100);
            break;
        case Action::kSettingMusic:
            d.musicVolume = std::clamp(d.musicVolume + id.arg, 0, 100);
            break;
        case Action::kSettingLevel:
            d.level = std::clamp(id.arg, 0, 2);
            break;
        case Action::kSaveSettings:
            if (const NameProblem problem = CheckName(d.name, d.language, lobby::kMaxPlayerName);
                problem != NameProblem::kNone) {
                s.message = {NameProblemText(problem), {d.name}, true};
                return {};
            }
            if (d.level != s.settings.level) {
                d.lastMatch.level = d.level;  // the next match starts at the new difficulty
            }
            s.settings = d;
            return {RequestKind::kSaveSettings, {}};
        default:
            break;
    }
    return {};
}

}  // namespace

MenuRequest Press(MenuState& s, WidgetId id) {
    if (FieldText(s, id) != nullptr) {
        s.focus = id;
        s.composing.clear();
        return {};
    }
    s.focus = id;
    switch (id.action) {
        case Action::kPlayNow:
            return StartRequest(s, s.settings.lastMatch);
        case Action::kOpenScreen:
            OpenScreen(s, static_cast<Screen>(id.arg));
            return {};
        case Action::kQuit:
            return {RequestKind::kQuit, {}};
        case Action::kBack:
            OpenScreen(s, Screen::kMain);
            return {};
        case Action::kStartMatch:
            return StartRequest(s, s.match);
        case Action::kStopMatch:
            return {RequestKind::kStopMatch, {}};
        case Action::kStartHosted:
            return {RequestKind::kStartHosted, {}};
        case Action::kJoinAs:
            s.join.watch = id.arg == 1;
            return {};
        case Action::kJoinMatch: {
            MenuRequest join{RequestKind::kStartMatch, JoinOptions(s)};
            return join.args.empty() ? MenuRequest{} : join;
        }
        case Action::kGuidePage:
            s.guidePage = std::clamp(s.guidePage + id.arg, 0, GuidePageCount() - 1);
            return {};
        case Action::kPracticeCourse:
            s.practiceCourse = std::clamp(id.arg, 0, std::max(0, static_cast<int>(s.courses.size()) - 1));
            s.practiceHole = 1;
            return {};
        case Action::kPracticeHole:
            if (static_cast<size_t>(s.practiceCourse) < s.courses.size()) {
                const int holes = std::max(1, s.courses[static_cast<size_t>(s.practiceCourse)].holes);
                s.practiceHole = std::clamp(s.practiceHole + id.arg, 1, holes);
            }
            return {};
        case Action::kStartPractice:
            return PracticeRequest(s);
        case Action::kHistoryRound:
            if (id.arg >= 0 && static_cast<size_t>(id.arg) < s.history.size()) {
                s.historyPick = static_cast<size_t>(id.arg);
                s.showingLastResult = false;
                s.screen = Screen::kResults;
                s.focus = {};
            }
            return {};
        case Action::kResultsDone:
            OpenScreen(s, s.showingLastResult ? Screen::kMain : Screen::kHistory);
            return {};
        default:
            if (s.screen == Screen::kSettings) {
                return PressSettings(s, id);
            }
            PressNewMatch(s, id);
            return {};
    }
}

// The field a widget edits, for a state that may be const.
template <typename State>
auto FieldOf(State& s, WidgetId id) -> decltype(&s.join.address) {
    switch (id.action) {
        case Action::kSeatName: {
            if (id.arg < 0 || id.arg >= kSeats) {
                return nullptr;
            }
            auto& seat = s.match.seats[static_cast<size_t>(id.arg)];
            return seat.kind == SeatKind::kComputer || seat.kind == SeatKind::kFriend ? &seat.name : nullptr;
        }
        case Action::kJoinAddress:
            return &s.join.address;
        case Action::kJoinCode:
            return &s.join.code;
        case Action::kSettingName:
            return &s.draft.name;
        case Action::kSettingRelay:
            return &s.draft.via;
        default:
            return nullptr;
    }
}

std::string* FieldText(MenuState& state, WidgetId id) {
    return FieldOf(state, id);
}

bool FocusIsField(const MenuState& state) {
    return FieldOf(state, state.focus) != nullptr;
}

void TypeText(MenuState& s, const std::string& utf8) {
    std::string* field = FieldText(s, s.focus);
    s.composing.clear();
    if (field == nullptr) {
        return;
    }
    const size_t limit = s.focus.action == Action::kJoinAddress || s.focus.action == Action::kSettingRelay ||
                                 s.focus.action == Action::kJoinCode
                             ? kMaxAddressTyped
                             : kMaxNameTyped;
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) < 0x20) {
            continue;  // a pasted line end or tab is no part of a name or an address
        }
        // Whole characters only: a lead byte starts one only if the rest fits too.
        if (field->size() >= limit && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            break;
        }
        if (field->size() < limit + 3) {
            field->push_back(c);
        }
    }
    while (!field->empty() && field->size() > limit &&
           (static_cast<unsigned char>(field->back()) & 0xC0) == 0x80) {
        field->pop_back();
    }
}

void ComposeText(MenuState& s, const std::string& utf8) {
    s.composing = FieldText(s, s.focus) != nullptr ? utf8 : std::string();
}

MenuRequest PressKey(MenuState& s, int key, bool shift) {
    std::string* field = FieldText(s, s.focus);
    if (key == platform::kKeyBack && field != nullptr) {
        while (!field->empty() && (static_cast<unsigned char>(field->back()) & 0xC0) == 0x80) {
            field->pop_back();  // the continuation bytes of the last character
        }
        if (!field->empty()) {
            field->pop_back();
        }
        return {};
    }
    if (key == platform::kKeyEscape) {
        if (s.screen == Screen::kMain) {
            return {RequestKind::kQuit, {}};
        }
        if (s.screen != Screen::kPlaying && s.screen != Screen::kWaiting) {
            OpenScreen(s, Screen::kMain);
        }
        return {};
    }
    const std::vector<Widget> widgets = LayoutScreen(s);
    std::vector<WidgetId> order;
    for (const Widget& w : widgets) {
        if (Pressable(w)) {
            order.push_back(w.id);
        }
    }
    if (order.empty()) {
        return {};
    }
    const auto at = std::find(order.begin(), order.end(), s.focus);
    const bool forward = key == platform::kKeyDown || (key == platform::kKeyTab && !shift);
    const bool backward = key == platform::kKeyUp || (key == platform::kKeyTab && shift);
    if (forward || backward) {
        const int n = static_cast<int>(order.size());
        int index = at == order.end() ? (forward ? -1 : 0) : static_cast<int>(at - order.begin());
        index = (index + (forward ? 1 : n - 1)) % n;
        s.focus = order[static_cast<size_t>(index)];
        s.composing.clear();
        return {};
    }
    const bool pressKey = key == platform::kKeyReturn || (key == platform::kKeySpace && field == nullptr);
    if (pressKey && at != order.end() && field == nullptr) {
        return Press(s, *at);
    }
    return {};
}

}  // namespace menu
