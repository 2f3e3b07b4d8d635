// Every screen of the menu drawn in every language from plain state: no text is cut off its widget,
// no widget leaves the picture, and pressable widgets do not overlap. With BRIGHTLEA_MENU_PICTURES
// set to a folder, the pictures are saved there for people to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "lobby/course_list.h"
#include "lobby/menu/guide_text.h"
#include "lobby/menu/menu_draw.h"
#include "lobby/menu/menu_layout.h"
#include "platform/png_file.h"

namespace fs = std::filesystem;

namespace {

using menu::MenuState;
using menu::Screen;

struct Shown {
    const char* name;
    MenuState state;
};

// The screens in states a player meets, with long names and every option shown.
std::vector<Shown> Screens(const std::string& language) {
    MenuState base;
    base.settings.language = language;
    base.settings.name = language == "KOR" ? "김철수" : language == "JPN" ? "やまだ" : "Annabelle";
    base.dataDir = BRIGHTLEA_GAMEDATA_DIR;
    base.courses = lobby::ListCourses(base.dataDir);
    std::vector<Shown> shown;
    shown.push_back({"main", base});

    MenuState match = base;
    match.screen = Screen::kNewMatch;
    match.match.course = 1;
    match.match.mode = menu::GameMode::kVegas;
    match.match.level = 1;
    match.match.stake = 20;
    match.match.span = menu::HoleSpan::kRange;
    match.match.firstHole = 3;
    match.match.lastHole = 7;
    match.previewHole = 3;
    match.match.seats[1] = {menu::SeatKind::kComputer, "", menu::ComputerLevel::kPro};
    match.match.seats[2] = {menu::SeatKind::kFriend, "Bartholomew12", {}};
    match.match.seats[3] = {menu::SeatKind::kFriend, "", {}};
    match.focus = {menu::Action::kSeatName, 3};
    shown.push_back({"new-match", match});

    // A round of four on eighteen holes with money, then the list it joins.
    menu::RoundRecord round;
    round.date = "2026-05-01 14:03";
    round.course = 1;
    round.courseName = "Brightlea Park";
    round.firstHole = 1;
    round.lastHole = 18;
    round.mode = "vegas";
    round.me = base.settings.name;
    round.complete = true;
    const std::string names[] = {base.settings.name, "Pro2", "Bartholomew", "Cy"};
    for (int p = 0; p < 4; ++p) {
        menu::PlayerRound player{names[p], {}, 0, (p - 1) * 130, true};
        for (int h = 0; h < 18; ++h) {
            player.strokes.push_back(3 + (h * 7 + p * 3) % 4 + (p == 3 && h == 5 ? 7 : 0));
            player.total += player.strokes.back();
        }
        round.players.push_back(player);
    }
    MenuState results = base;
    results.screen = Screen::kResults;
    results.showingLastResult = true;
    results.run.round = round;
    shown.push_back({"results", results});

    MenuState history = base;
    history.screen = Screen::kHistory;
    for (int i = 0; i < 14; ++i) {
        menu::RoundRecord past = round;
        past.date = "2026-05-" + std::to_string(10 + i) + " 09:30";
        past.players[0].strokes[static_cast<size_t>(i)] += i % 3 - 1;
        if (i % 4 == 1) {
            past.course = 2;
            past.courseName = "Gullhaven Links";
            past.lastHole = 9;
        }
        history.history.push_back(past);
    }
    shown.push_back({"history", history});

    MenuState settings = base;
    settings.screen = Screen::kSettings;
    settings.draft = base.settings;
    settings.draft.via = "relay.example.net:47616";
    settings.draft.scale = 2;
    settings.focus = {menu::Action::kSettingName, 0};
    settings.composing = language == "KOR" ? "한" : language == "JPN" ? "か" : "";
    shown.push_back({"settings", settings});

    for (int page = 0; page < menu::GuidePageCount(); ++page) {
        MenuState guide = base;
        guide.screen = Screen::kHowTo;
        guide.guidePage = page;
        shown.push_back({page == 0   ? "guide-1"
                         : page == 1 ? "guide-2"
                         : page == 2 ? "guide-3"
                                     : "guide-4",
                         guide});
    }
    MenuState practice = base;
    practice.screen = Screen::kPractice;
    practice.practiceCourse = 1;
    practice.practiceHole = 4;
    shown.push_back({"practice", practice});

    MenuState join = base;
    join.screen = Screen::kJoin;
    join.join.address = "[2001:db8::5]:47615 K7QXM2PDAB";
    join.focus = {menu::Action::kJoinAddress, 0};
    shown.push_back({"join", join});

    MenuState waiting = base;
    waiting.screen = Screen::kWaiting;
    waiting.run.active = waiting.run.hosted = true;
    waiting.run.addresses = {"192.168.1.20", "2001:db8::5"};
    waiting.run.port = 47615;
    waiting.run.code = "K7QXM2PDAB";
    waiting.run.portMapped = 0;
    waiting.run.remote = {"Bob", "Bartholomew12"};
    waiting.run.joined = {"Bob"};
    shown.push_back({"waiting", waiting});

    MenuState playing = base;
    playing.screen = Screen::kPlaying;
    shown.push_back({"playing", playing});
    return shown;
}

TEST(MenuPictures, EveryScreenFitsInEveryLanguage) {
    if (!fs::exists(fs::path(BRIGHTLEA_GAMEDATA_DIR) / "Option.ini")) {
        GTEST_SKIP() << "no game data built";
    }
    const char* keep = std::getenv("BRIGHTLEA_MENU_PICTURES");
    platform::DrawSurface* picture =
        platform::CreateDrawSurface(menu::kPictureWidth, menu::kPictureHeight, platform::kRgb565);
    ASSERT_NE(picture, nullptr);
    menu::MenuArt art;
    menu::LoadMenuArt(art, BRIGHTLEA_GAMEDATA_DIR);
    for (const char* language : menu::kLanguageCodes) {
        for (const Shown& screen : Screens(language)) {
            const std::string where = std::string(screen.name) + " in " + language;
            const std::vector<menu::Widget> widgets = menu::LayoutScreen(screen.state);
            for (size_t i = 0; i < widgets.size(); ++i) {
                const menu::Widget& w = widgets[i];
                EXPECT_TRUE(w.rect.left >= 0 && w.rect.top >= 0 && w.rect.right <= menu::kPictureWidth &&
                            w.rect.bottom <= menu::kPictureHeight)
                    << where << ": " << w.text;
                if (w.kind != menu::WidgetKind::kPanel && w.kind != menu::WidgetKind::kField) {
                    EXPECT_TRUE(menu::TextFits(w, language)) << where << ": \"" << w.text << "\" is cut";
                }
                for (size_t j = i + 1; j < widgets.size(); ++j) {
                    const menu::Widget& v = widgets[j];
                    const bool overlap = w.rect.left < v.rect.right && v.rect.left < w.rect.right &&
                                         w.rect.top < v.rect.bottom && v.rect.top < w.rect.bottom;
                    EXPECT_FALSE(menu::Pressable(w) && menu::Pressable(v) && overlap)
                        << where << ": \"" << w.text << "\" and \"" << v.text << "\" overlap";
                }
            }
            menu::DrawMenu(*picture, art, screen.state, widgets, 420, 300);
            if (keep != nullptr) {
                fs::create_directories(keep);
                const std::string file = std::string(keep) + "/" + screen.name + "-" + language + ".png";
                EXPECT_EQ(platform::WritePng(*picture, file.c_str()), 0);
            }
        }
    }
    menu::FreeMenuArt(art);
    platform::ReleaseDrawSurface(picture);
}

}  // namespace
