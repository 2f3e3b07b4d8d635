// The beginner's lines after a shot, from the data set's texts in every language: filled with the
// figures of any swing they still fit a chat line, and they say early, late, left and right.

#include "game/shell/match/shot_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/shell/chat/chat_history.h"
#include "platform/code_page.h"

namespace {

shell::ShotLineTexts Texts(const std::string& language) {
    const std::filesystem::path file =
        std::filesystem::path(BRIGHTLEA_GAMEDATA_DIR) / "Info" / language / "ShotLine.ini";
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    shell::ShotLineTexts texts;
    shell::ParseShotLineTexts(bytes, texts);
    return texts;
}

TEST(ShotLine, TellsTheSwingInEveryLanguageWithinAChatLine) {
    if (!std::filesystem::exists(std::filesystem::path(BRIGHTLEA_GAMEDATA_DIR) / "Option.ini")) {
        GTEST_SKIP() << "no game data built";
    }
    for (const char* language : {"ENG", "KOR", "JPN"}) {
        const shell::ShotLineTexts texts = Texts(language);
        ASSERT_TRUE(texts.loaded) << language;
        // The widest figures a swing gives: full power and more, a click far off, a long drive.
        const physics::ShotFeedback widest{114, -1250, -123.4f, 312.0f, 123.0f};
        const shell::ShotLines lines = shell::FormatShotLines(texts, widest);
        for (const char* line : {lines.power.text, lines.carry.text}) {
            EXPECT_LT(std::strlen(line), shell::kChatLineField) << language << ": " << line;
            EXPECT_EQ(std::strchr(line, '{'), nullptr) << language << ": a placeholder is left in " << line;
        }
    }
    const shell::ShotLineTexts english = Texts("ENG");
    const std::string late = shell::FormatShotLines(english, {80, 45, 6.4f, 150, 12}).power.text;
    EXPECT_EQ(late, "Power 80%, second click 45 ms late: 6 yd right of the line");
    const std::string early = shell::FormatShotLines(english, {100, -30, -2.0f, 0, 4}).power.text;
    EXPECT_EQ(early, "Power 100%, second click 30 ms early: 2 yd left of the line");
    const shell::ShotLines clean = shell::FormatShotLines(english, {95, 4, 0.3f, 201.4f, 18.6f});
    EXPECT_EQ(std::string(clean.power.text), "Power 95%, second click on time: on the line");
    EXPECT_EQ(std::string(clean.carry.text), "Carry 201 yd, roll 19 yd");
}

TEST(ShotLine, AShortOrMissingFileLeavesTheLineOut) {
    shell::ShotLineTexts texts;
    const std::string two = "Power {power}%\nCarry {carry}\n";
    shell::ParseShotLineTexts({reinterpret_cast<const uint8_t*>(two.data()), two.size()}, texts);
    EXPECT_FALSE(texts.loaded);
}

}  // namespace
