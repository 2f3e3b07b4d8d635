// The menu's real window on a virtual screen, driven with xdotool as a player drives it: New match,
// one hole, a computer golfer in the second seat (where this Ravelin has computer golfers; else the
// player alone), Start; the game plays the hole (the built-in player swings for the player), and
// the results screen the menu comes back with shows the final scoreboard.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Have(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The first capture of the menu's screen number `screen`, or an empty path.
fs::path Capture(const fs::path& dir, int screen, const char* extension) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "menu-%02d-", screen);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path().extension() == extension) {
            return entry.path();
        }
    }
    return {};
}

class MenuWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Have("Xvfb") || !Have("xdotool")) {
            GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";
        }
        if (!fs::exists(fs::path(BRIGHTLEA_GAMEDATA_DIR) / "Option.ini")) {
            GTEST_SKIP() << "no game data built";
        }
        root_ =
            fs::temp_directory_path() / ("brightlea-menu-window-" + std::to_string(std::random_device{}()));
        fs::create_directories(root_ / "config" / "brightlea");
        fs::create_directories(root_ / "captures");
        // Scale 1: the window's picture coordinates are the screen's. One hole of the first course.
        std::ofstream(root_ / "config" / "brightlea" / "settings.json")
            << R"({"version": 1, "name": "Tester", "scale": 1,
                  "last_match": {"course": 1, "holes": "range", "first_hole": 1, "last_hole": 1}})";
        const std::string xvfb = "Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>" +
                                 (root_ / "display").string() + " >/dev/null 2>&1 & echo $! > " +
                                 (root_ / "xvfb.pid").string();
        ASSERT_EQ(std::system(xvfb.c_str()), 0);
        for (int i = 0; i < 100 && ReadFile(root_ / "display").empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::string number = ReadFile(root_ / "display");
        number.erase(number.find_last_not_of("\n") + 1);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = "DISPLAY=:" + number + " ";
    }

    void TearDown() override {
        if (root_.empty()) {
            return;
        }
        for (const char* pid : {"menu.pid", "xvfb.pid"}) {
            const std::string id = ReadFile(root_ / pid);
            if (!id.empty()) {
                std::system(("kill " + id + " 2>/dev/null").c_str());
            }
        }
        fs::remove_all(root_);
    }

    int Xdo(const std::string& arguments) {
        return std::system((display_ + "xdotool " + arguments + " >/dev/null 2>&1").c_str());
    }
    void Click(int x, int y) {
        ASSERT_EQ(Xdo("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
                      " click 1"),
                  0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    fs::path root_;
    std::string display_;
    std::string window_;
};

TEST_F(MenuWindow, AMatchSetUpWithTheMouseEndsOnItsScoreboard) {
    const std::string bin = BRIGHTLEA_BIN_DIR;
    const bool computers = std::system((bin + "/Ravelin --help | grep -q -- --computer").c_str()) == 0;
    const std::string menu =
        display_ + "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null HOME=" + root_.string() +
        " XDG_CONFIG_HOME=" + (root_ / "config").string() + " XDG_DATA_HOME=" + (root_ / "data").string() +
        " BRIGHTLEA_CAPTURE=" + (root_ / "captures").string() + " " + bin + "/Ravelin --menu --data " +
        BRIGHTLEA_GAMEDATA_DIR + " --windowed --time-scale 8 --autoplay > " + (root_ / "menu.out").string() +
        " 2>&1 & echo $! > " + (root_ / "menu.pid").string();
    ASSERT_EQ(std::system(menu.c_str()), 0);
    ASSERT_EQ(Xdo("search --sync --onlyvisible --name Brightlea windowmove %@ 0 0"), 0);
    const std::string search =
        display_ + "xdotool search --onlyvisible --name Brightlea > " + (root_ / "window").string();
    ASSERT_EQ(std::system(search.c_str()), 0);
    window_ = ReadFile(root_ / "window");
    window_ = window_.substr(0, window_.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    Click(400, 259);  // New match
    Click(204, 89);   // the first course
    Click(299, 430);  // holes: choose (the settings hold 1 to 1)
    if (computers) {
        Click(459, 244);  // the second seat: empty -> computer golfer
    }
    Click(686, 552);  // Start match

    fs::path results;
    for (int i = 0; i < 240 && results.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        results = Capture(root_ / "captures", 5, ".txt");
    }
    ASSERT_FALSE(results.empty()) << "no results screen; the menu said:\n" << ReadFile(root_ / "menu.out");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string shown = ReadFile(results);
    EXPECT_NE(shown.find("Brightlea Park"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\nTester\n"), std::string::npos) << shown;
    if (computers) {
        EXPECT_NE(shown.find("\nAmateur2\n"), std::string::npos) << shown;
    }
    // The scoreboard says what the round kept: the player's strokes on the hole and his total.
    const std::string rounds = ReadFile(root_ / "data" / "brightlea" / "rounds.jsonl");
    ASSERT_NE(rounds.find("\"complete\":true"), std::string::npos) << rounds;
    const size_t total = rounds.find("\"total\":", rounds.find("\"name\":\"Tester\""));
    ASSERT_NE(total, std::string::npos) << rounds;
    const int strokes = std::atoi(rounds.c_str() + total + 8);
    EXPECT_GT(strokes, 0);
    EXPECT_NE(shown.find("\n" + std::to_string(strokes) + " ("), std::string::npos) << shown;
    EXPECT_FALSE(Capture(root_ / "captures", 5, ".png").empty());
}

}  // namespace
