#pragma once
// The How to play pages: a title, a few lines in each language and the game's own pictures that
// illustrate them.

#include <string>
#include <vector>

#include "lobby/menu/menu_text.h"
#include "platform/draw_surface.h"

namespace menu {

struct GuidePicture {
    const char* path;             // in the game data
    platform::SurfaceRect frame;  // the frame of a sheet; empty: the whole picture
};

int GuidePageCount();
std::string GuideTitle(Language language, int page);
std::vector<std::string> GuideLines(Language language, int page);
std::vector<GuidePicture> GuidePictures(int page);

}  // namespace menu
