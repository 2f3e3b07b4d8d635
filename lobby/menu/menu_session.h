#pragma once
// One run of the menu: its state, its window and picture, the match it has started, and where its
// files are. The loop (menu_main.cpp) pumps the window; this carries out what the state asks for.

#include <filesystem>
#include <string>

#include "lobby/menu/match_process.h"
#include "lobby/menu/menu_draw.h"
#include "lobby/menu/menu_input.h"
#include "lobby/menu/menu_state.h"

namespace platform {
struct GameWindow;
}

namespace menu {

struct MenuSession {
    MenuState state;
    MatchProcess match;
    MenuArt art;
    platform::GameWindow* window = nullptr;  // nullptr while a match has the screen
    platform::DrawSurface* picture = nullptr;
    std::filesystem::path settingsFile;
    std::filesystem::path roundsFile;
    std::filesystem::path logFile;
    std::string ravelin;  // the lobby program the menu starts matches with
    bool forceWindowed = false;
    bool dirty = true;
    bool reopenWindow = false;  // the display settings changed: the window is made again
    int mouseX = 400;
    int mouseY = 300;
    bool shift = false;
    bool control = false;
    uint64_t stopAskedMs = 0;  // when the player asked the match to stop (0: not asked)
    std::string captureDir;    // BRIGHTLEA_CAPTURE: the picture is saved at every change of screen
    Screen capturedScreen = Screen::kPlaying;
    int captures = 0;
    bool screenshotAsked = false;  // F12
};

// The menu's window is away while a started match plays (the game's window has the screen).
bool WantsWindow(const MenuSession& session);

void HandleRequest(MenuSession& session, const MenuRequest& request);
// Takes what the running match printed; when it has ended, brings the menu back with its results.
void PollMatch(MenuSession& session, uint64_t nowMs);

// The player's message for a lobby that ended with this status (its last words as the detail).
Message EndMessage(int exitStatus, const std::string& lastWords);

}  // namespace menu
