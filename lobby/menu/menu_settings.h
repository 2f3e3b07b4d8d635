#pragma once
// The player's own settings, kept between runs in a small JSON file in the user's configuration
// folder: his name, the language of the menus and the game, how the window shows, the volumes, the
// default difficulty, a relay to reach hosts through, and the last match set up (for Play now).

#include <filesystem>
#include <string>

#include "lobby/menu/match_choice.h"

namespace menu {

// The file's format; a file of another version is replaced by the defaults.
inline constexpr int kSettingsVersion = 1;
inline constexpr int kMaxScale = 4;

struct MenuSettings {
    std::string name = "Player1";  // UTF-8
    std::string language = "ENG";  // ENG, KOR or JPN
    bool windowed = true;
    int scale = 0;          // the window's whole-number scale; 0: the largest that fits the desktop
    int soundVolume = 100;  // per cent
    int musicVolume = 70;   // per cent
    int level = 2;          // the difficulty a new match starts with
    std::string via;        // HOST[:PORT] of a relay to reach hosts through; empty: direct
    MatchChoice lastMatch;
};

// How reading the file went: a missing file is a first start; a damaged one, or one of another
// version, gives the defaults and the player is told.
enum class SettingsNotice { kNone, kFirstStart, kDamaged, kOtherVersion };

struct LoadedSettings {
    MenuSettings settings;
    SettingsNotice notice = SettingsNotice::kNone;
};

// The file's text and back. Values out of range count as damage: the whole file is replaced.
std::string FormatSettings(const MenuSettings& settings);
LoadedSettings ParseSettings(const std::string& text);

// "$XDG_CONFIG_HOME/brightlea/settings.json", with "~/.config" when XDG_CONFIG_HOME is unset or not
// absolute (as the XDG rules say); the current folder when there is no home either.
std::filesystem::path SettingsPath(const char* xdgConfigHome, const char* home);
// The same for the user's data folder ("$XDG_DATA_HOME/brightlea", "~/.local/share/brightlea").
std::filesystem::path DataFolder(const char* xdgDataHome, const char* home);

LoadedSettings LoadSettings(const std::filesystem::path& path);
// Writes the file durably (the folder is made when needed). False when it cannot be written.
bool SaveSettings(const std::filesystem::path& path, const MenuSettings& settings);

}  // namespace menu
