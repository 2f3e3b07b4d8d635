// The hole as the client shows it: settings, models, textures and terrain, and the course view.
#include "game/shell/view/hole_scene.h"

#include <cstdio>
#include <string>

#include "game/course/scene_renderer.h"
#include "game/shell/client.h"
#include "game/shell/launch/game_strings.h"
#include "game/shell/launch/launch_files.h"
#include "game/shell/launch/launch_loader.h"
#include "game/shell/launch/text_lines.h"

namespace shell {

namespace {

constexpr const char* kHoleUnloadableEnglish = "This hole cannot be loaded: the game ends.";

}  // namespace

void LoadHoleSettings(Client& client) {
    LaunchConfig& config = client.config;
    int hole = client.match.currentHole;
    LoadHoleSettings(config, hole);
    if (const char* loop = HoleBackgroundSound(config.match.courseCode, hole)) {
        CopyCut(config.backgroundLoop, sizeof(config.backgroundLoop), loop);
    }
}

void LoadHoleGeometry(Client& client) {
    if (client.display.device == nullptr) {
        return;
    }
    std::string error;
    if (!course::LoadHole(client.hole, *client.display.device, client.config.match.courseCode,
                          client.match.currentHole, error)) {
        // A hole that cannot be drawn cannot be played: say so in the player's language (what is
        // wrong with which file goes to standard error) and end the game.
        std::fprintf(stderr, "Brightlea: %s\n", error.c_str());
        const char* text = client.config.strings.text[kStringHoleUnloadable];
        PlayerErrorBox(client.config)(text[0] != '\0' ? text : kHoleUnloadableEnglish);
        EndGame(client);
        client.shell.exitCode = 1;
        return;
    }
    const HoleSettings& settings = client.config.hole;
    course::PrepareHole(client.hole, settings.tee, settings.defaultAim, settings.pin);
    client.view.CameraAnchor = client.hole.TeePoint;
    client.view.CameraAim = client.hole.DefaultAim;
    course::PlaceMainCamera(*client.display.device, client.view, client.display.displayWidth,
                            client.display.displayHeight);
}

void UnloadHole(Client& client) {
    course::UnloadHole(client.hole);
}

void ReleaseSceneObjects(Client& client) {
    course::ReleaseHolePreparation(client.hole);
}

void RebuildSceneResources(Client& client) {
    const GameState state = client.shell.gameState;
    if (state == GameState::Playing || state == GameState::Replay || state == GameState::ShotResult) {
        course::RebuildSceneResources(client.display, client.hole, client.view, client.scene);
    }
}

}  // namespace shell
