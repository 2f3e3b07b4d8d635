#include "lobby/menu/menu_main.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <thread>

#include "lobby/course_list.h"
#include "lobby/lobby_session.h"
#include "lobby/menu/menu_session.h"
#include "platform/keys.h"
#include "platform/png_file.h"
#include "platform/process_start.h"
#include "platform/window.h"

namespace menu {

namespace {

constexpr int kWaitMs = 50;

uint64_t NowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

Text NoticeText(SettingsNotice notice) {
    switch (notice) {
        case SettingsNotice::kDamaged:
            return Text::kSettingsDamaged;
        case SettingsNotice::kOtherVersion:
            return Text::kSettingsOtherVersion;
        case SettingsNotice::kFirstStart:
            return Text::kFirstStart;
        case SettingsNotice::kNone:
            break;
    }
    return Text::kNone;
}

platform::WindowHandlers Handlers(MenuSession& m) {
    platform::WindowHandlers h;
    h.onPaint = [&m] { m.dirty = true; };
    h.onSize = [&m](bool) { m.dirty = true; };
    h.onClose = [&m] { HandleRequest(m, {RequestKind::kQuit, {}}); };
    h.onMouseMove = [&m](int x, int y) {
        m.mouseX = x;
        m.mouseY = y;
        const std::vector<Widget> layout = LayoutScreen(m.state);
        const Widget* w = WidgetAt(layout, x, y);
        m.state.hover = w != nullptr ? w->id : WidgetId{};
        m.dirty = true;
    };
    h.onLeftButton = [&m](int x, int y) {
        m.mouseX = x;
        m.mouseY = y;
        const std::vector<Widget> layout = LayoutScreen(m.state);
        if (const Widget* w = WidgetAt(layout, x, y)) {
            const WidgetId id = w->id;
            HandleRequest(m, Press(m.state, id));
        }
        m.dirty = true;
    };
    h.onKey = [&m](int key, bool down) {
        if (key == platform::kKeyShift) {
            m.shift = down;
        } else if (key == platform::kKeyControl) {
            m.control = down;
        } else if (key == 'V' && down && m.control) {
            TypeText(m.state, platform::ClipboardText());
        } else if (key == platform::kKeyF12 && down) {
            m.screenshotAsked = true;
        } else if (down) {
            HandleRequest(m, PressKey(m.state, key, m.shift));
        }
        m.dirty = true;
    };
    h.onText = [&m](const char* utf8) {
        TypeText(m.state, utf8);
        m.dirty = true;
    };
    h.onTextEditing = [&m](const char* utf8, int) {
        ComposeText(m.state, utf8);
        m.dirty = true;
    };
    return h;
}

void Present(MenuSession& m, bool& typing) {
    if (m.window == nullptr || !m.dirty) {
        return;
    }
    const bool wantsText = FocusIsField(m.state);
    if (wantsText != typing) {
        wantsText ? platform::StartTextInput() : platform::StopTextInput();
        typing = wantsText;
    }
    DrawMenu(*m.picture, m.art, m.state, LayoutScreen(m.state), m.mouseX, m.mouseY);
    platform::ShowPicture(*m.window, *m.picture);
    m.dirty = false;
    const bool newScreen = m.state.screen != m.capturedScreen;
    if ((!m.captureDir.empty() && newScreen) || m.screenshotAsked) {
        char name[64];
        std::snprintf(name, sizeof name, "/menu-%02d-%04d", static_cast<int>(m.state.screen), m.captures++);
        const std::string stem = (m.captureDir.empty() ? std::string(".") : m.captureDir) + name;
        platform::WritePng(*m.picture, (stem + ".png").c_str());
        // Beside the picture, the texts it shows, one widget a line (for scripts that read the screen).
        std::ofstream texts(stem + ".txt");
        for (const Widget& w : LayoutScreen(m.state)) {
            if (!w.text.empty()) {
                texts << w.text << "\n";
            }
        }
        m.capturedScreen = m.state.screen;
        m.screenshotAsked = false;
    }
}

bool OpenMenuWindow(MenuSession& m, std::string& error) {
    if (m.window != nullptr) {
        return true;
    }
    const bool windowed = m.forceWindowed || m.state.settings.windowed;
    m.window = platform::CreateGameWindow("Brightlea", windowed, kPictureWidth, kPictureHeight, error,
                                          m.state.settings.scale);
    if (m.window == nullptr) {
        return false;
    }
    platform::SetSystemCursorVisible(false);
    m.dirty = true;
    return true;
}

void CloseMenuWindow(MenuSession& m) {
    if (m.window != nullptr) {
        platform::StopTextInput();
        platform::DestroyGameWindow(m.window);
        m.window = nullptr;
    }
}

// Opens or closes the window as the state wants it.
bool SyncWindow(MenuSession& m, std::string& error) {
    if (m.reopenWindow) {
        CloseMenuWindow(m);
        m.reopenWindow = false;
    }
    if (WantsWindow(m)) {
        return OpenMenuWindow(m, error);
    }
    CloseMenuWindow(m);
    return true;
}

}  // namespace

bool OpensMenu(const std::vector<std::string>& args) {
    static const std::set<std::string> kValued = {"--data", "--client"};
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--menu") {
            return true;
        }
        if (kValued.count(args[i]) != 0) {
            ++i;
        } else if (args[i] != "--windowed") {
            return false;
        }
    }
    return true;
}

std::vector<std::string> PassedOnOptions(const lobby::RavelinOptions& o) {
    std::vector<std::string> args;
    const std::pair<const char*, const std::string*> texts[] = {
        {"--client", &o.clientProgram}, {"--time-scale", &o.timeScale}, {"--capture", &o.captureDir}};
    for (const auto& [option, value] : texts) {
        if (!value->empty()) {
            args.insert(args.end(), {option, *value});
        }
    }
    if (o.autoplay) {
        args.push_back("--autoplay");
    }
    return args;
}

int RunMenu(const lobby::RavelinOptions& options) {
    MenuSession m;
    const char* home = std::getenv("HOME");
    m.settingsFile = SettingsPath(std::getenv("XDG_CONFIG_HOME"), home);
    const std::filesystem::path dataFolder = DataFolder(std::getenv("XDG_DATA_HOME"), home);
    m.roundsFile = dataFolder / "rounds.jsonl";
    m.logFile = dataFolder / "last-match.log";
    m.ravelin = platform::RunningProgramFolder() + "/Ravelin";
    m.forceWindowed = options.windowed;
    if (const char* capture = std::getenv("BRIGHTLEA_CAPTURE")) {
        m.captureDir = capture;
    }

    MenuState& s = m.state;
    const LoadedSettings loaded = LoadSettings(m.settingsFile);
    s.settings = loaded.settings;
    if (loaded.notice != SettingsNotice::kNone) {
        s.message = {NoticeText(loaded.notice), {}, loaded.notice != SettingsNotice::kFirstStart};
    }
    s.dataDir = std::filesystem::absolute(lobby::GameDataDirectory(options)).lexically_normal().string();
    s.courses = lobby::ListCourses(s.dataDir);
    if (!std::filesystem::is_directory(s.dataDir)) {
        s.message = {Text::kNoGameData, {s.dataDir}, true};
    } else if (s.courses.empty()) {
        s.message = {Text::kNoCourses, {s.dataDir}, true};
    }
    s.history = ReadRounds(m.roundsFile);
    s.extraArgs = PassedOnOptions(options);

    std::string error;
    if (!platform::StartVideo(error)) {
        std::cerr << "Ravelin: the menu needs a screen: " << error << "\n";
        return 2;
    }
    m.picture = platform::CreateDrawSurface(kPictureWidth, kPictureHeight, platform::kRgb565);
    LoadMenuArt(m.art, s.dataDir);
    int status = 0;
    if (m.picture == nullptr || !OpenMenuWindow(m, error)) {
        std::cerr << "Ravelin: the menu's window cannot open: " << error << "\n";
        status = 2;
    }
    const platform::WindowHandlers handlers = Handlers(m);
    bool typing = false;
    while (status == 0 && !(s.quit && !s.run.active)) {
        while (m.window != nullptr && platform::DispatchOneMessage(*m.window, handlers)) {
        }
        PollMatch(m, NowMs());
        if (!SyncWindow(m, error)) {
            std::cerr << "Ravelin: the menu's window cannot open again: " << error << "\n";
            status = 2;
        }
        Present(m, typing);
        if (m.window != nullptr) {
            platform::WaitForMessage(*m.window, kWaitMs);
        } else if (m.match.output >= 0 || m.match.errors >= 0) {
            WaitForMatchOutput(m.match, kWaitMs);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMs));
        }
    }
    CloseMenuWindow(m);
    FreeMenuArt(m.art);
    platform::ReleaseDrawSurface(m.picture);
    platform::StopVideo();
    return status;
}

}  // namespace menu
