// A person and two computer golfers play a hole through Ravelin: the computer seats are game
// clients like the person's, started without a window or sound and played by their own level, and
// every client's state log agrees at the end. The person's seat is played by the built-in player
// here (--autoplay), as a script of his clicks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "tests/lobby/report_lines.h"

namespace fs = std::filesystem;

namespace {

using fixtures::Count;
using fixtures::Lines;

TEST(ComputerSeats, APersonAndTwoComputerGolfersFinishAHoleInSync) {
    const fs::path data = BRIGHTLEA_GAMEDATA_DIR;
    if (!fs::exists(data / "Map" / "Club_01" / "Hole_03")) {
        GTEST_SKIP() << "no data set built in " << data;
    }
    const fs::path root =
        fs::temp_directory_path() / ("brightlea-computers-" + std::to_string(std::random_device{}()));
    fs::create_directories(root);
    const std::string bin = BRIGHTLEA_BIN_DIR;
    const std::string command =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + bin + "/Ravelin --data " + data.string() +
        " --client " + bin + "/Brightlea --work " + (root / "work").string() +
        " --players Ann --computer Cy:pro,Dee:rookie --course 1 --first-hole 3 --last-hole 3 --level 0"
        " --autoplay --check-sync --time-scale 24 --max-seconds 300 < /dev/null > " +
        (root / "reports").string() + " 2> " + (root / "log").string();
    const int status = std::system(command.c_str());
    const std::vector<std::string> reports = Lines(root / "reports");
    const std::vector<std::string> log = Lines(root / "log");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(Count(reports, "\"agree\":true"), 1u);
    EXPECT_EQ(Count(reports, "\"type\":16"), 3u);  // each seat's hole result
    EXPECT_EQ(Count(log, "started Cy (computer golfer, pro)"), 1u);
    EXPECT_EQ(Count(log, "started Dee (computer golfer, rookie)"), 1u);
    EXPECT_EQ(Count(log, "started Ann in"), 1u);
    const std::vector<std::string> cy = Lines(root / "work" / "client-1" / "state.log");
    EXPECT_EQ(Count(cy, "hole-end"), 1u);
    if (::testing::Test::HasFailure()) {
        for (const std::string& line : log) {
            std::cerr << "ravelin log: " << line << '\n';
        }
        for (const std::string& line : reports) {
            std::cerr << "report: " << line << '\n';
        }
    }
    fs::remove_all(root);
}

}  // namespace
