#include "game/screens/loading_screen.h"

#include <cstdio>

#include "game/present/draw_primitives.h"

namespace screens {

void ShowLoadingScreen(present::Display& display, core::Rand15& rand, bool firstHole, uint32_t nowMs,
                       const char* language) {
    if (display.backBuffer == nullptr) {
        return;
    }
    present::FillSurface(*display.backBuffer, 0x000000);
    char name[32];
    if (firstHole) {
        std::snprintf(name, sizeof name, "Main_start.fni");
    } else {
        rand.Seed(nowMs);
        std::snprintf(name, sizeof name, "Main_%02d.fni", rand.Next() % 3);
    }
    char path[64];
    std::snprintf(path, sizeof path, "Image/%.12s/%s", language, name);
    present::FniImage picture;
    if (language[0] == '\0' || present::LoadFni(picture, path, true) != 0) {
        std::snprintf(path, sizeof path, "Image/%s", name);
        present::LoadFni(picture, path, true);
    }
    present::DrawFni(*display.backBuffer, picture, 0, 0, nullptr);
    present::FreeFni(picture);
}

}  // namespace screens
