// The player's settings file: what is written is read back, and a file that is damaged, of another
// version or not a file at all gives the defaults and a notice instead of a failure.

#include "lobby/menu/menu_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

using menu::SettingsNotice;

fs::path FreshDir() {
    const fs::path dir =
        fs::temp_directory_path() / ("brightlea-menu-settings-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    return dir;
}

menu::MenuSettings Unusual() {
    menu::MenuSettings s;
    s.name = "김철수";
    s.language = "KOR";
    s.windowed = false;
    s.scale = 2;
    s.soundVolume = 35;
    s.musicVolume = 0;
    s.level = 0;
    s.via = "relay.example.net:47616";
    s.lastMatch.course = 2;
    s.lastMatch.span = menu::HoleSpan::kRange;
    s.lastMatch.firstHole = 4;
    s.lastMatch.lastHole = 6;
    s.lastMatch.mode = menu::GameMode::kVegas;
    s.lastMatch.stake = 20;
    s.lastMatch.concede = true;
    s.lastMatch.observers = false;
    s.lastMatch.seats[1] = {menu::SeatKind::kComputer, "Max", menu::ComputerLevel::kPro};
    s.lastMatch.seats[3] = {menu::SeatKind::kFriend, "Bob", menu::ComputerLevel::kAmateur};
    return s;
}

TEST(MenuSettings, WhatIsSavedIsReadAtTheNextStart) {
    const fs::path dir = FreshDir();
    const fs::path path = dir / "config" / "brightlea" / "settings.json";
    EXPECT_EQ(menu::LoadSettings(path).notice, SettingsNotice::kFirstStart);
    ASSERT_TRUE(menu::SaveSettings(path, Unusual()));
    const menu::LoadedSettings loaded = menu::LoadSettings(path);
    EXPECT_EQ(loaded.notice, SettingsNotice::kNone);
    EXPECT_EQ(menu::FormatSettings(loaded.settings), menu::FormatSettings(Unusual()));
    EXPECT_EQ(loaded.settings.lastMatch.seats[1].name, "Max");
    EXPECT_EQ(loaded.settings.lastMatch.seats[3].kind, menu::SeatKind::kFriend);
    fs::remove_all(dir);
}

TEST(MenuSettings, DamagedOrForeignFilesGiveTheDefaultsWithANotice) {
    const std::string good = menu::FormatSettings(Unusual());
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::vector<std::string> damaged = {
        "",
        "not json at all",
        good.substr(0, good.size() / 2),  // cut short
        "[1, 2, 3]",
        replaced("\"scale\": 2", "\"scale\": 9"),
        replaced("\"scale\": 2", "\"scale\": \"big\""),
        replaced("\"KOR\"", "\"XXX\""),
        replaced("\"sound_volume\": 35", "\"sound_volume\": -1"),
        replaced("\"vegas\"", "\"poker\""),
        replaced("\"version\": 1", "\"version\": \"1\""),
        std::string("{\"version\": 1, \"name\": \"") + std::string(100, 'x') + "\"}",
    };
    for (const std::string& text : damaged) {
        const menu::LoadedSettings loaded = menu::ParseSettings(text);
        EXPECT_EQ(loaded.notice, SettingsNotice::kDamaged) << text;
        EXPECT_EQ(menu::FormatSettings(loaded.settings), menu::FormatSettings(menu::MenuSettings{})) << text;
    }
    EXPECT_EQ(menu::ParseSettings(replaced("\"version\": 1", "\"version\": 7")).notice,
              SettingsNotice::kOtherVersion);
    // Keys a file leaves out keep their defaults; keys it does not know are passed over.
    const menu::LoadedSettings partial = menu::ParseSettings("{\"version\": 1, \"name\": \"Bo\", \"x\": 3}");
    EXPECT_EQ(partial.notice, SettingsNotice::kNone);
    EXPECT_EQ(partial.settings.name, "Bo");
    EXPECT_EQ(partial.settings.language, "ENG");

    const fs::path dir = FreshDir();
    fs::create_directories(dir / "a-folder");  // not a file
    EXPECT_EQ(menu::LoadSettings(dir / "a-folder").notice, SettingsNotice::kDamaged);
    fs::remove_all(dir);
}

TEST(MenuSettings, FoldersFollowTheXdgRules) {
    EXPECT_EQ(menu::SettingsPath("/cfg", "/home/ann"), fs::path("/cfg/brightlea/settings.json"));
    EXPECT_EQ(menu::SettingsPath(nullptr, "/home/ann"),
              fs::path("/home/ann/.config/brightlea/settings.json"));
    EXPECT_EQ(menu::SettingsPath("relative", "/home/ann"),  // not absolute: ignored
              fs::path("/home/ann/.config/brightlea/settings.json"));
    EXPECT_EQ(menu::DataFolder("", "/home/ann"), fs::path("/home/ann/.local/share/brightlea"));
    EXPECT_EQ(menu::DataFolder("/data", nullptr), fs::path("/data/brightlea"));
}

}  // namespace
