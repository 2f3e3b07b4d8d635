#include "lobby/menu/menu_layout.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace menu {

namespace {

constexpr int kMainLeft = 260;
constexpr int kMainWidth = 280;
constexpr int kMainTop = 196;
constexpr int kMainButtonHeight = 38;
constexpr int kMainStep = 44;

// "Brightlea Park, holes 1-18, Stroke play": what Play now plays.
std::string PlayNowSummary(const MenuState& s) {
    const Language lang = LanguageOfState(s);
    const lobby::CourseSummary* course = ChosenCourse(s, s.settings.lastMatch.course);
    if (course == nullptr) {
        return {};
    }
    int first = 1;
    int last = 1;
    ResolveHoles(s.settings.lastMatch, course->holes, first, last);
    return Say(lang, Text::kPlayNowSummary,
               {course->name, HolesText(lang, first, last), Say(lang, ModeText(s.settings.lastMatch.mode))});
}

}  // namespace

Text ModeText(GameMode mode) {
    switch (mode) {
        case GameMode::kSkins:
            return Text::kModeSkins;
        case GameMode::kVegas:
            return Text::kModeVegas;
        case GameMode::kStroke:
            break;
    }
    return Text::kModeStroke;
}

std::string HolesText(Language language, int first, int last) {
    if (first == last) {
        return Say(language, Text::kHoleNumber, {std::to_string(first)});
    }
    return Say(language, Text::kHolesFromTo, {std::to_string(first), std::to_string(last)});
}

Text LevelText(int level) {
    return level >= 2 ? Text::kLevelBeginner : level == 1 ? Text::kLevelIntermediate : Text::kLevelExpert;
}

Text SeatKindText(SeatKind kind) {
    switch (kind) {
        case SeatKind::kMe:
            return Text::kSeatMe;
        case SeatKind::kComputer:
            return Text::kSeatComputer;
        case SeatKind::kFriend:
            return Text::kSeatFriend;
        case SeatKind::kOpen:
            break;
    }
    return Text::kSeatOpen;
}

Text ComputerLevelText(ComputerLevel level) {
    switch (level) {
        case ComputerLevel::kRookie:
            return Text::kRookie;
        case ComputerLevel::kPro:
            return Text::kPro;
        case ComputerLevel::kAmateur:
            break;
    }
    return Text::kAmateur;
}

Text NameProblemText(NameProblem problem) {
    switch (problem) {
        case NameProblem::kEmpty:
            return Text::kNameEmpty;
        case NameProblem::kTooLong:
            return Text::kNameTooLong;
        case NameProblem::kQuote:
            return Text::kNameQuote;
        case NameProblem::kLetters:
            return Text::kNameLetters;
        case NameProblem::kTwice:
            return Text::kNameTwice;
        case NameProblem::kNone:
            break;
    }
    return Text::kNone;
}

Language LanguageOfState(const MenuState& state) {
    return LanguageOf(state.settings.language);
}

Widget Button(WidgetId id, platform::SurfaceRect rect, std::string text, bool enabled) {
    Widget w;
    w.kind = WidgetKind::kButton;
    w.id = id;
    w.rect = rect;
    w.text = std::move(text);
    w.enabled = enabled;
    w.align = 1;
    return w;
}

Widget Choice(WidgetId id, platform::SurfaceRect rect, std::string text, bool on, bool enabled) {
    Widget w = Button(id, rect, std::move(text), enabled);
    w.kind = WidgetKind::kChoice;
    w.on = on;
    return w;
}

Widget Label(platform::SurfaceRect rect, std::string text, WidgetKind kind, int align) {
    Widget w;
    w.kind = kind;
    w.rect = rect;
    w.text = std::move(text);
    w.align = align;
    return w;
}

std::string HolePicturePath(int course, int hole) {
    char name[64];
    std::snprintf(name, sizeof name, "Map/Club_%02d/Hole_%02d/Plan.fni", course, hole);
    return name;
}

Widget PictureWidget(platform::SurfaceRect rect, std::string path, platform::SurfaceRect frame, bool boxed) {
    Widget w = Label(rect, "", WidgetKind::kPicture);
    w.picture = std::move(path);
    w.pictureFrame = frame;
    w.on = boxed;
    return w;
}

void LayoutHolePicker(Language lang, const lobby::CourseSummary& course, int holeNumber, Action step,
                      int left, int top, std::vector<Widget>& out) {
    if (course.holeList.empty()) {
        return;
    }
    const size_t index =
        static_cast<size_t>(std::clamp(holeNumber - 1, 0, static_cast<int>(course.holeList.size()) - 1));
    const lobby::HoleSummary& hole = course.holeList[index];
    const int x = left + 190;
    out.push_back(PictureWidget({left, top, left + 180, top + 300},
                                HolePicturePath(course.number, hole.number), {}, true));
    out.push_back(
        Label({x, top + 6, x + 170, top + 28}, Say(lang, Text::kHoleNumber, {std::to_string(hole.number)})));
    out.push_back(Label({x, top + 30, x + 170, top + 46},
                        Say(lang, Text::kHoleFacts, {std::to_string(hole.par), std::to_string(hole.yards)}),
                        WidgetKind::kNote));
    out.push_back(Button({step, -1}, {x, top + 54, x + 40, top + 84}, "<", index > 0));
    out.push_back(
        Button({step, +1}, {x + 46, top + 54, x + 86, top + 84}, ">", index + 1 < course.holeList.size()));
}

void LayoutMessage(const MenuState& state, std::vector<Widget>& out) {
    if (state.message.text == Text::kNone) {
        return;
    }
    Widget w =
        Label({16, 572, 784, 592}, Say(LanguageOfState(state), state.message.text, state.message.details),
              WidgetKind::kNote, 1);
    w.error = state.message.error;
    out.push_back(w);
}

void LayoutFrame(const MenuState& state, Text heading, std::vector<Widget>& out) {
    out.push_back(Label({8, 8, 792, 592}, "", WidgetKind::kPanel));
    out.push_back(Label({24, 16, 776, 44}, Say(LanguageOfState(state), heading), WidgetKind::kHeading));
}

void LayoutMain(const MenuState& state, std::vector<Widget>& out) {
    const Language lang = LanguageOfState(state);
    const std::pair<WidgetId, Text> entries[] = {
        {{Action::kPlayNow, 0}, Text::kPlayNow},
        {{Action::kOpenScreen, static_cast<int>(Screen::kNewMatch)}, Text::kNewMatch},
        {{Action::kOpenScreen, static_cast<int>(Screen::kJoin)}, Text::kJoinMatch},
        {{Action::kOpenScreen, static_cast<int>(Screen::kPractice)}, Text::kPractice},
        {{Action::kOpenScreen, static_cast<int>(Screen::kHowTo)}, Text::kHowToPlay},
        {{Action::kOpenScreen, static_cast<int>(Screen::kHistory)}, Text::kPastRounds},
        {{Action::kOpenScreen, static_cast<int>(Screen::kSettings)}, Text::kSettings},
        {{Action::kQuit, 0}, Text::kQuit},
    };
    out.push_back(
        Label({kMainLeft - 20, kMainTop - 34, kMainLeft + kMainWidth + 20, kMainTop + 8 * kMainStep + 6}, "",
              WidgetKind::kPanel));
    out.push_back(Label({kMainLeft - 16, kMainTop - 28, kMainLeft + kMainWidth + 16, kMainTop - 8},
                        PlayNowSummary(state), WidgetKind::kNote, 1));
    int y = kMainTop;
    for (const auto& [id, text] : entries) {
        const bool enabled = id.action != Action::kPlayNow || !state.courses.empty();
        out.push_back(Button(id, {kMainLeft, y, kMainLeft + kMainWidth, y + kMainButtonHeight},
                             Say(lang, text), enabled));
        y += kMainStep;
    }
}

void LayoutPlaying(const MenuState& state, std::vector<Widget>& out) {
    const Language lang = LanguageOfState(state);
    out.push_back(Label({200, 250, 600, 350}, "", WidgetKind::kPanel));
    out.push_back(Label({210, 266, 590, 290}, Say(lang, Text::kMatchRunning), WidgetKind::kLabel, 1));
    out.push_back(Button({Action::kStopMatch, 0}, {300, 300, 500, 336}, Say(lang, Text::kStopMatch)));
}

std::vector<Widget> LayoutScreen(const MenuState& state) {
    std::vector<Widget> out;
    switch (state.screen) {
        case Screen::kMain:
            LayoutMain(state, out);
            break;
        case Screen::kNewMatch:
            LayoutNewMatch(state, out);
            break;
        case Screen::kPlaying:
            LayoutPlaying(state, out);
            break;
        case Screen::kSettings:
            LayoutSettings(state, out);
            break;
        case Screen::kHowTo:
            LayoutHowTo(state, out);
            break;
        case Screen::kPractice:
            LayoutPractice(state, out);
            break;
        case Screen::kJoin:
            LayoutJoin(state, out);
            break;
        case Screen::kWaiting:
            LayoutWaiting(state, out);
            break;
        case Screen::kResults:
            LayoutResults(state, out);
            break;
        case Screen::kHistory:
            LayoutHistory(state, out);
            break;
        default:
            LayoutFrame(state, Text::kNone, out);
            out.push_back(
                Button({Action::kBack, 0}, {24, 544, 184, 580}, Say(LanguageOfState(state), Text::kBack)));
            break;
    }
    LayoutMessage(state, out);
    return out;
}

bool Pressable(const Widget& w) {
    return w.id.action != Action::kNone && w.enabled;
}

const Widget* WidgetAt(const std::vector<Widget>& widgets, int x, int y) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        const platform::SurfaceRect& r = it->rect;
        if (Pressable(*it) && x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            return &*it;
        }
    }
    return nullptr;
}

const lobby::CourseSummary* ChosenCourse(const MenuState& state, int number) {
    for (const lobby::CourseSummary& c : state.courses) {
        if (c.number == number) {
            return &c;
        }
    }
    return nullptr;
}

}  // namespace menu
