// A round gathered from the lines the lobby prints, kept in the history file and summed up in the
// list of past rounds.

#include "lobby/menu/round_record.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "game/shell/lobby/lobby_messages.h"
#include "lobby/menu/round_summary.h"

namespace fs = std::filesystem;

namespace {

std::string Hole(const std::string& from, int hole, int strokes) {
    return "{\"type\":" + std::to_string(shell::kMsgHoleReport) + ",\"from\":\"" + from +
           "\",\"hole\":" + std::to_string(hole) + ",\"strokes\":" + std::to_string(strokes) + "}";
}

std::string Balls(const std::string& from, const std::string& player, int change) {
    return "{\"type\":" + std::to_string(shell::kMsgBallChange) + ",\"from\":\"" + from + "\",\"player\":\"" +
           player + "\",\"change\":" + std::to_string(change) + ",\"reason\":1}";
}

menu::RoundRecord TwoPlayers() {
    menu::RoundRecord r;
    r.date = "2026-05-01 10:00";
    r.course = 2;
    r.courseName = "Gullhaven Links";
    r.firstHole = 3;
    r.lastHole = 4;
    r.mode = "vegas";
    r.me = "Ann";
    return r;
}

lobby::CourseSummary Links() {
    lobby::CourseSummary c{2, "Gullhaven Links", "", 9, 36, 3498, {}};
    for (int h = 1; h <= 9; ++h) {
        c.holeList.push_back({h, h == 3 ? 3 : 4, 350});
    }
    return c;
}

TEST(RoundRecord, TheReportsOfAMatchMakeItsScoreboard) {
    menu::RoundRecord r = TwoPlayers();
    const std::vector<std::string> lines = {
        "{\"event\":\"hosting\",\"port\":47615,\"code\":\"ABCDEFGHJK\"}",  // not a report
        Hole("Bob", 3, 3),  // Bob reports first; the scoreboard keeps the seats' order all the same
        Hole("Ann", 3, 4),
        Balls("Ann", "Ann", -10),
        Balls("Bob", "Ann", -10),  // Bob's client tells of Ann's change too: counted once
        Balls("Bob", "Bob", 10),
        Hole("Ann", 4, 5),
        Hole("Bob", 4, 4),
        Hole("Bob", 40, 4),  // a hole outside the match, passed over
        "not json",
        "{\"type\":" + std::to_string(shell::kMsgFinalScores) +
            ",\"players\":2,\"scores\":[{\"name\":\"Ann\",\"present\":1,\"strokes\":9},"
            "{\"name\":\"Bob\",\"present\":1,\"strokes\":7},{\"name\":\"\",\"present\":0,\"strokes\":0},"
            "{\"name\":\"\",\"present\":0,\"strokes\":0}]}",
    };
    for (const std::string& line : lines) {
        menu::TakeReportLine(r, line);
    }
    ASSERT_EQ(r.players.size(), 2u);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.players[0].strokes, (std::vector<int>{4, 5}));
    EXPECT_EQ(r.players[0].total, 9);
    EXPECT_EQ(r.players[0].money, -10);
    EXPECT_EQ(r.players[1].money, 10);
    EXPECT_EQ(r.players[1].strokes, (std::vector<int>{3, 4}));

    const std::vector<int> pars = menu::ParsOf(r, {Links()});
    EXPECT_EQ(pars, (std::vector<int>{3, 4}));
    const menu::RoundScore score = menu::ScoreOf(r, pars);
    EXPECT_TRUE(score.played);
    EXPECT_EQ(score.strokes, 9);
    EXPECT_EQ(menu::OverParText(score.overPar), "+2");

    menu::RoundRecord back;
    ASSERT_TRUE(menu::RoundFromJson(menu::RoundToJson(r), back));
    EXPECT_EQ(menu::RoundToJson(back), menu::RoundToJson(r));
}

TEST(RoundRecord, TheHistoryFileSurvivesDamagedLinesAndCutWrites) {
    const fs::path dir =
        fs::temp_directory_path() / ("brightlea-rounds-" + std::to_string(std::random_device{}()));
    const fs::path file = dir / "brightlea" / "rounds.jsonl";
    menu::RoundRecord r = TwoPlayers();
    menu::TakeReportLine(r, Hole("Ann", 3, 4));
    ASSERT_TRUE(menu::AppendRound(file, r));
    {
        std::ofstream cut(file, std::ios::app);
        cut << "{\"date\":\"2026-05-02\",\"course\":2,\"pla";  // a write cut short by a crash
    }
    r.date = "2026-05-03 10:00";
    ASSERT_TRUE(menu::AppendRound(file, r));
    {
        std::ofstream odd(file, std::ios::app);
        odd << "[1,2]\n{\"date\":5,\"course\":2,\"players\":[]}\n\n";
    }
    const std::vector<menu::RoundRecord> rounds = menu::ReadRounds(file);
    ASSERT_EQ(rounds.size(), 2u);
    EXPECT_EQ(rounds[1].date, "2026-05-03 10:00");
    EXPECT_EQ(menu::ReadRounds(file, 1).size(), 1u);
    EXPECT_TRUE(menu::ReadRounds(dir / "missing.jsonl").empty());
    fs::remove_all(dir);
}

TEST(RoundRecord, TheBestRoundIsAmongTheLongestOnItsCourse) {
    std::vector<menu::RoundRecord> history;
    auto round = [&](int first, int last, std::vector<int> strokes, bool complete = true) {
        menu::RoundRecord r = TwoPlayers();
        r.firstHole = first;
        r.lastHole = last;
        r.complete = complete;
        r.players.push_back({"Ann", strokes, 0, 0, complete});
        history.push_back(r);
    };
    round(3, 3, {2});            // one hole, one under: shorter than the rest
    round(3, 4, {5, 6});         // +4
    round(3, 4, {3, 4});         // even: the best
    round(3, 4, {2, 3}, false);  // better, but not played to its end
    const auto best = menu::BestPerCourse(history, {Links()});
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].round, 2u);
    EXPECT_EQ(best[0].score.overPar, 0);
}

}  // namespace
