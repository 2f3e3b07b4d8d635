// sprites hud HUD_ART_DIR IMAGE_DIR
//   every HUD picture of the game's image folder (buttons from buttons.json and icons/, the shot
//   button and gauge frames, wind, level badges, club pop-up, markers, spin steps, effects, and the
//   beginner guides per language from guides.json, the scoreboard header)
// sprites golfers CHARACTERS.json SWING_TIMING.json M|W GOLFER_DIR
//   the Small sprites and swing sheets of one gender
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sprites/board_art.h"
#include "tools/sprites/button_art.h"
#include "tools/sprites/golfer_art.h"
#include "tools/sprites/guide_art.h"
#include "tools/sprites/hud_art.h"
#include "tools/sprites/wording.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: sprites hud HUD_ART_DIR IMAGE_DIR\n"
                 "       sprites golfers CHARACTERS.json SWING_TIMING.json M|W GOLFER_DIR\n");
    return 2;
}

// The pictures with words, once per language (English into the image folder itself).
bool WordedPictures(const std::string& art, const std::string& out, const sprites::Wording& wording,
                    std::string& error) {
    const std::string folder = wording.Folder(out);
    return sprites::MakeButtons(art + "/buttons.json", art + "/icons", folder, wording, error) &&
           sprites::MakeGauge(folder, wording, error) && sprites::MakeWind(folder, wording, error) &&
           sprites::MakeClubArt(folder, wording, error) && sprites::MakeSpinSteps(folder, wording, error);
}

int Hud(const std::string& art, const std::string& out) {
    std::string error;
    std::vector<sprites::Wording> wordings;
    bool made = sprites::LoadWordings(art + "/words.json", art + "/guides.json", wordings, error);
    for (size_t i = 0; made && i < wordings.size(); ++i) {
        made = WordedPictures(art, out, wordings[i], error);
    }
    made = made && sprites::MakeLevelBadges(out, error) && sprites::MakeMarkers(out, error) &&
           sprites::MakeEffects(out, error) && sprites::MakeScoreHeader(out, error) &&
           sprites::MakeGuides(art + "/guides.json", out, error);
    if (!made) {
        std::fprintf(stderr, "sprites: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "hud" && argc == 4) {
        return Hud(argv[2], argv[3]);
    }
    if (command == "golfers" && argc == 6 &&
        (std::string_view(argv[4]) == "M" || std::string_view(argv[4]) == "W")) {
        std::string error;
        if (!sprites::MakeGolfers(argv[2], argv[3], argv[4], argv[5], error)) {
            std::fprintf(stderr, "sprites: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return Usage();
}
