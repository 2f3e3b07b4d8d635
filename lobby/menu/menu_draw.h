#pragma once
// Draws a screen's widgets into the 800 x 600 picture in the game's look: its backdrop picture,
// see-through dark panels, its text faces per language, the holes' pictures made by the course
// builder and the game's own mouse cursor.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/present/fni_image.h"
#include "lobby/menu/menu_layout.h"
#include "platform/draw_surface.h"

namespace menu {

struct MenuArt {
    std::string dataDir;
    present::FniImage backdrop;
    present::FniImage cursor;
    std::map<std::string, present::FniImage> pictures;  // by path in the game data, loaded when first shown
};

void LoadMenuArt(MenuArt& art, const std::string& dataDir);
void FreeMenuArt(MenuArt& art);

// False when the widget's text is wider than the widget and would be cut.
bool TextFits(const Widget& widget, const std::string& language);

void DrawMenu(platform::DrawSurface& picture, MenuArt& art, const MenuState& state,
              const std::vector<Widget>& widgets, int mouseX, int mouseY);

}  // namespace menu
