// The menu driven as a player drives it, without a display: presses on the widgets the screens lay
// out, keys and typed text, down to the options of the match it starts.

#include "lobby/menu/menu_input.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lobby/menu/guide_text.h"
#include "lobby/menu/menu_layout.h"
#include "lobby/menu/menu_session.h"
#include "lobby/ravelin_options.h"
#include "platform/keys.h"

namespace {

using menu::Action;
using menu::MenuState;
using menu::RequestKind;
using menu::Screen;
using menu::WidgetId;

MenuState TwoCourses() {
    MenuState s;
    s.settings.name = "Ann";
    s.dataDir = "/games/data";
    lobby::CourseSummary park{1, "Brightlea Park", "", 18, 72, 6840, {}};
    lobby::CourseSummary links{2, "Gullhaven Links", "", 9, 36, 3498, {}};
    for (int h = 1; h <= 18; ++h) {
        park.holeList.push_back({h, 4, 380});
        if (h <= 9) {
            links.holeList.push_back({h, 4, 390});
        }
    }
    s.courses = {park, links};
    return s;
}

// Presses the widget the screen shows for id; fails when the screen shows no such widget.
menu::MenuRequest PressShown(MenuState& s, WidgetId id) {
    const std::vector<menu::Widget> widgets = menu::LayoutScreen(s);
    const auto found = std::find_if(widgets.begin(), widgets.end(),
                                    [&](const menu::Widget& w) { return w.id == id && menu::Pressable(w); });
    EXPECT_NE(found, widgets.end()) << "no widget " << static_cast<int>(id.action) << ":" << id.arg;
    if (found == widgets.end()) {
        return {};
    }
    // Pressed where it is drawn, as a click would.
    const menu::Widget* hit = menu::WidgetAt(widgets, found->rect.left + 2, found->rect.top + 2);
    EXPECT_TRUE(hit != nullptr && hit->id == id);
    return menu::Press(s, id);
}

std::string ValueOf(const std::vector<std::string>& args, const std::string& option) {
    const auto at = std::find(args.begin(), args.end(), option);
    return at == args.end() || at + 1 == args.end() ? std::string("(none)") : *(at + 1);
}

TEST(MenuInput, ANewMatchSetUpByPressesStartsWithItsOptions) {
    MenuState s = TwoCourses();
    PressShown(s, {Action::kOpenScreen, static_cast<int>(Screen::kNewMatch)});
    ASSERT_EQ(s.screen, Screen::kNewMatch);
    PressShown(s, {Action::kCourse, 1});
    PressShown(s, {Action::kSpan, static_cast<int>(menu::HoleSpan::kRange)});
    PressShown(s, {Action::kRangeFirst, +1});
    PressShown(s, {Action::kRangeLast, +1});  // holes 2 to 3
    PressShown(s, {Action::kMode, static_cast<int>(menu::GameMode::kSkins)});
    PressShown(s, {Action::kLevel, 0});
    PressShown(s, {Action::kSeatKind, 1});  // open -> (not "me": seat 0 is) computer
    EXPECT_EQ(s.match.seats[1].kind, menu::SeatKind::kComputer);
    PressShown(s, {Action::kSeatKind, 1});  // -> friend
    PressShown(s, {Action::kSeatName, 1});
    menu::TypeText(s, "Bö");
    menu::TypeText(s, "b");
    menu::PressKey(s, platform::kKeyBack, false);  // takes the "b"
    menu::PressKey(s, platform::kKeyBack, false);  // and the two bytes of the "ö" together
    menu::TypeText(s, "ob");
    EXPECT_EQ(s.match.seats[1].name, "Bob");
    PressShown(s, {Action::kStake, +1});
    PressShown(s, {Action::kStake, +1});
    PressShown(s, {Action::kToggle, static_cast<int>(menu::MatchToggle::kConcede)});
    const menu::MenuRequest start = PressShown(s, {Action::kStartMatch, 0});
    ASSERT_EQ(start.kind, RequestKind::kStartMatch);
    EXPECT_EQ(ValueOf(start.args, "--course"), "2");
    EXPECT_EQ(ValueOf(start.args, "--first-hole"), "2");
    EXPECT_EQ(ValueOf(start.args, "--last-hole"), "3");
    EXPECT_EQ(ValueOf(start.args, "--mode"), "skins");
    EXPECT_EQ(ValueOf(start.args, "--players"), "Ann,Bob");
    EXPECT_EQ(ValueOf(start.args, "--remote"), "Bob");
    EXPECT_EQ(ValueOf(start.args, "--stake"), "2");
    EXPECT_EQ(ValueOf(start.args, "--data"), "/games/data");
    EXPECT_NE(std::find(start.args.begin(), start.args.end(), "--give"), start.args.end());
    lobby::RavelinOptions parsed;
    std::string error;
    EXPECT_TRUE(lobby::ParseRavelinOptions(start.args, parsed, error)) << error;

    // The match is remembered: Play now starts it again.
    s.screen = Screen::kMain;
    const menu::MenuRequest again = PressShown(s, {Action::kPlayNow, 0});
    EXPECT_EQ(again.args, start.args);
}

TEST(MenuInput, ABadNameStopsTheStartWithItsReasonBesideTheField) {
    MenuState s = TwoCourses();
    menu::Press(s, {Action::kOpenScreen, static_cast<int>(Screen::kNewMatch)});
    menu::Press(s, {Action::kSeatKind, 2});
    menu::Press(s, {Action::kSeatKind, 2});  // a friend
    menu::Press(s, {Action::kSeatName, 2});
    menu::TypeText(s, "Ann");  // the player's own name
    const std::vector<menu::Widget> widgets = menu::LayoutScreen(s);
    const bool told = std::any_of(widgets.begin(), widgets.end(), [](const menu::Widget& w) {
        return w.error && w.kind == menu::WidgetKind::kNote && w.rect.left > 400 && w.rect.top > 270;
    });
    EXPECT_TRUE(told);
    const menu::MenuRequest start = menu::Press(s, {Action::kStartMatch, 0});
    EXPECT_EQ(start.kind, RequestKind::kNone);
    EXPECT_TRUE(s.message.error);
    EXPECT_EQ(s.message.text, menu::Text::kNameTwice);
}

TEST(MenuInput, TheKeyboardReachesEveryWidget) {
    MenuState s = TwoCourses();
    // Down from nothing focuses the first widget; Return presses it.
    menu::PressKey(s, platform::kKeyDown, false);
    EXPECT_EQ(s.focus.action, Action::kPlayNow);
    menu::PressKey(s, platform::kKeyDown, false);
    menu::PressKey(s, platform::kKeyReturn, false);
    EXPECT_EQ(s.screen, Screen::kNewMatch);
    size_t pressable = 0;
    for (const menu::Widget& w : menu::LayoutScreen(s)) {
        pressable += menu::Pressable(w) ? 1 : 0;
    }
    std::vector<WidgetId> seen;
    for (size_t i = 0; i < pressable; ++i) {
        menu::PressKey(s, platform::kKeyTab, false);
        EXPECT_EQ(std::find(seen.begin(), seen.end(), s.focus), seen.end());
        seen.push_back(s.focus);
    }
    menu::PressKey(s, platform::kKeyTab, true);
    EXPECT_EQ(s.focus, seen[seen.size() - 2]);
    menu::PressKey(s, platform::kKeyEscape, false);
    EXPECT_EQ(s.screen, Screen::kMain);
    EXPECT_EQ(menu::PressKey(s, platform::kKeyEscape, false).kind, RequestKind::kQuit);
}

TEST(MenuInput, JoiningTakesAPastedAddressAndCode) {
    MenuState s = TwoCourses();
    menu::Press(s, {Action::kOpenScreen, static_cast<int>(Screen::kJoin)});
    EXPECT_EQ(menu::Press(s, {Action::kJoinMatch, 0}).kind, RequestKind::kNone);
    EXPECT_EQ(s.message.text, menu::Text::kBadAddress);
    PressShown(s, {Action::kJoinAddress, 0});
    menu::TypeText(s, "192.168.1.20");
    EXPECT_EQ(PressShown(s, {Action::kJoinMatch, 0}).kind, RequestKind::kNone);
    EXPECT_EQ(s.message.text, menu::Text::kCodeMissing);
    s.join.address.clear();
    PressShown(s, {Action::kJoinAddress, 0});
    menu::TypeText(s, "  [2001:db8::5]:47615   K7QXM2PDAB\n");  // pasted, with the line end
    PressShown(s, {Action::kJoinAs, 1});
    s.settings.via = "relay.example.net";
    const menu::MenuRequest join = PressShown(s, {Action::kJoinMatch, 0});
    ASSERT_EQ(join.kind, RequestKind::kStartMatch);
    EXPECT_EQ(ValueOf(join.args, "--join"), "[2001:db8::5]:47615");
    EXPECT_EQ(ValueOf(join.args, "--code"), "K7QXM2PDAB");
    EXPECT_EQ(ValueOf(join.args, "--name"), "Ann");
    EXPECT_EQ(ValueOf(join.args, "--via"), "relay.example.net");
    EXPECT_NE(std::find(join.args.begin(), join.args.end(), "--observe"), join.args.end());
    lobby::RavelinOptions parsed;
    std::string error;
    EXPECT_TRUE(lobby::ParseRavelinOptions(join.args, parsed, error)) << error;

    s.settings.name = "Thirteen-long";  // a watcher's name may have 15 letters, a player's 12
    EXPECT_EQ(menu::Press(s, {Action::kJoinMatch, 0}).kind, RequestKind::kStartMatch);
    menu::Press(s, {Action::kJoinAs, 0});
    EXPECT_EQ(menu::Press(s, {Action::kJoinMatch, 0}).kind, RequestKind::kNone);
    EXPECT_EQ(s.message.text, menu::Text::kNameTooLong);
}

TEST(MenuInput, AHostedMatchStartsFromTheWaitingRoomOnceEveryFriendIsThere) {
    MenuState s = TwoCourses();
    s.settings.lastMatch.seats[1] = {menu::SeatKind::kFriend, "Bob", {}};
    s.settings.lastMatch.seats[2] = {menu::SeatKind::kFriend, "Cy", {}};
    const menu::MenuRequest host = menu::Press(s, {Action::kPlayNow, 0});
    ASSERT_EQ(host.kind, RequestKind::kStartMatch);
    EXPECT_NE(std::find(host.args.begin(), host.args.end(), "--start-on-command"), host.args.end());
    s.screen = Screen::kWaiting;
    s.run.active = s.run.hosted = true;
    s.run.remote = {"Bob", "Cy"};
    s.run.joined = {"Cy"};
    auto startShown = [&s] {
        for (const menu::Widget& w : menu::LayoutScreen(s)) {
            if (w.id.action == Action::kStartHosted) {
                return menu::Pressable(w);
            }
        }
        return false;
    };
    EXPECT_FALSE(startShown());
    s.run.joined.push_back("Bob");
    EXPECT_TRUE(startShown());
    EXPECT_EQ(PressShown(s, {Action::kStartHosted, 0}).kind, RequestKind::kStartHosted);
}

TEST(MenuInput, SettingsAreKeptOnlyWhenSavedAndTakeEffect) {
    MenuState s = TwoCourses();
    PressShown(s, {Action::kOpenScreen, static_cast<int>(Screen::kSettings)});
    PressShown(s, {Action::kSettingLanguage, 2});
    PressShown(s, {Action::kSettingWindowed, 0});
    PressShown(s, {Action::kSettingScale, +1});
    PressShown(s, {Action::kSettingSound, -10});
    PressShown(s, {Action::kSettingLevel, 0});
    EXPECT_EQ(s.settings.language, "ENG");  // only the draft changed so far
    menu::Press(s, {Action::kBack, 0});
    EXPECT_EQ(s.settings.soundVolume, 100);

    PressShown(s, {Action::kOpenScreen, static_cast<int>(Screen::kSettings)});
    PressShown(s, {Action::kSettingLanguage, 1});
    PressShown(s, {Action::kSettingName, 0});
    menu::TypeText(s, "Zoë");  // no such letter in the Korean code page
    EXPECT_EQ(menu::Press(s, {Action::kSaveSettings, 0}).kind, RequestKind::kNone);
    EXPECT_EQ(s.message.text, menu::Text::kNameLetters);
    s.draft.name = "김철수";
    PressShown(s, {Action::kSettingLevel, 1});
    PressShown(s, {Action::kSettingMusic, -10});
    EXPECT_EQ(PressShown(s, {Action::kSaveSettings, 0}).kind, RequestKind::kSaveSettings);
    EXPECT_EQ(s.settings.language, "KOR");
    EXPECT_EQ(s.settings.musicVolume, 60);
    EXPECT_EQ(menu::LanguageOfState(s), menu::Language::kKorean);  // the menus speak it at once
    // The next match starts at the new difficulty, with the name as typed (Ravelin writes it in the
    // game's code page).
    const menu::MenuRequest start = menu::Press(s, {Action::kPlayNow, 0});
    EXPECT_EQ(ValueOf(start.args, "--level"), "1");
    EXPECT_EQ(ValueOf(start.args, "--language"), "KOR");
    EXPECT_EQ(ValueOf(start.args, "--players"), "김철수");
}

TEST(MenuInput, PracticePlaysOneHoleAloneAndLeavesPlayNowAsItWas) {
    MenuState s = TwoCourses();
    s.settings.lastMatch.mode = menu::GameMode::kVegas;
    const menu::MatchChoice before = s.settings.lastMatch;
    PressShown(s, {Action::kOpenScreen, static_cast<int>(Screen::kPractice)});
    PressShown(s, {Action::kPracticeCourse, 1});
    for (int i = 0; i < 12; ++i) {
        menu::Press(s, {Action::kPracticeHole, +1});  // stops at the course's last hole
    }
    const menu::MenuRequest practice = PressShown(s, {Action::kStartPractice, 0});
    ASSERT_EQ(practice.kind, RequestKind::kStartPractice);
    EXPECT_EQ(ValueOf(practice.args, "--course"), "2");
    EXPECT_EQ(ValueOf(practice.args, "--first-hole"), "9");
    EXPECT_EQ(ValueOf(practice.args, "--last-hole"), "9");
    EXPECT_EQ(ValueOf(practice.args, "--level"), "2");
    EXPECT_EQ(ValueOf(practice.args, "--mode"), "stroke");
    EXPECT_EQ(ValueOf(practice.args, "--players"), "Ann");
    EXPECT_EQ(menu::FormatSettings({.lastMatch = s.settings.lastMatch}),
              menu::FormatSettings({.lastMatch = before}));

    // How to play turns its pages and stops at both ends.
    menu::Press(s, {Action::kBack, 0});
    PressShown(s, {Action::kOpenScreen, static_cast<int>(Screen::kHowTo)});
    menu::Press(s, {Action::kGuidePage, -1});
    EXPECT_EQ(s.guidePage, 0);
    for (int i = 0; i < 10; ++i) {
        menu::Press(s, {Action::kGuidePage, +1});
    }
    EXPECT_EQ(s.guidePage, menu::GuidePageCount() - 1);
}

TEST(MenuInput, ALobbyThatFailedIsToldInPlainWords) {
    const auto words = [](int status, const std::string& last) {
        const menu::Message m = menu::EndMessage(status, last);
        EXPECT_TRUE(m.error);
        return menu::Say(menu::Language::kEnglish, m.text, m.details);
    };
    EXPECT_EQ(
        words(5, "the host does not take this join code (check the code, or the host is not a Ravelin)"),
        "The host did not accept the code");
    EXPECT_EQ(words(5, "cannot connect to 192.0.2.9:47615: Connection refused"),
              "The host cannot be reached: cannot connect to 192.0.2.9:47615: Connection refused");
    EXPECT_EQ(words(5, "the host: the match has already started"), "That match has already started");
    EXPECT_EQ(words(2, "the match is played on Club_07, which the game data in /x does not have"),
              "Course Club_07 is not in this game's data");
    EXPECT_EQ(words(6, ""), "The link to the host was lost");
    EXPECT_EQ(words(4, "Ann ended with 1"), "The game ended with an error");
}

TEST(MenuInput, WithoutCoursesNothingStartsAndThePlayerIsTold) {
    MenuState s;
    s.dataDir = "/nowhere";
    const menu::MenuRequest start = menu::Press(s, {Action::kPlayNow, 0});
    EXPECT_EQ(start.kind, RequestKind::kNone);
    EXPECT_EQ(s.message.text, menu::Text::kNoCourses);
    EXPECT_EQ(menu::Say(menu::Language::kEnglish, s.message.text, s.message.details),
              "The game data at /nowhere holds no course");
}

}  // namespace
