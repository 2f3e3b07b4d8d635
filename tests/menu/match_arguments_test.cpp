// A match set up in the menu is the match the same options give on Ravelin's command line: the
// menu's arguments and the typed ones make the same settings and the same "Start.ini" for every
// seat, and the menu offers only the options the rules hold.

#include "lobby/menu/match_choice.h"

#include <gtest/gtest.h>

#include "lobby/client_setup.h"
#include "lobby/ravelin_options.h"
#include "lobby/seat_name.h"

namespace {

using menu::GameMode;
using menu::HoleSpan;
using menu::MatchChoice;
using menu::NameProblem;
using menu::SeatKind;

// The options as Ravelin's main takes them: read, then the names in the match language's code page.
lobby::RavelinOptions Parse(const std::vector<std::string>& args) {
    lobby::RavelinOptions o;
    std::string error;
    EXPECT_TRUE(lobby::ParseRavelinOptions(args, o, error)) << error;
    EXPECT_TRUE(lobby::TextsInCodePage(o, error)) << error;
    return o;
}

// Every seat's "Start.ini" as Ravelin writes it for these options (the course name filled in as the
// game data would).
std::vector<std::string> StartFiles(lobby::RavelinOptions o) {
    o.match.courseName = "Brightlea Park";
    std::vector<std::string> files;
    for (size_t i = 0; i < o.players.size(); ++i) {
        files.push_back(lobby::BuildStartIni(o.match, o.players, {o.players[i], false, static_cast<int>(i)}));
    }
    for (const std::string& observer : o.observers) {
        files.push_back(lobby::BuildStartIni(o.match, o.players, {observer, true, 0}));
    }
    return files;
}

void ExpectSameMatch(const std::vector<std::string>& fromMenu, const std::vector<std::string>& typed) {
    const lobby::RavelinOptions a = Parse(fromMenu);
    const lobby::RavelinOptions b = Parse(typed);
    EXPECT_EQ(StartFiles(a), StartFiles(b));
    EXPECT_EQ(a.players, b.players);
    EXPECT_EQ(a.observers, b.observers);
    EXPECT_EQ(a.remotePlayers, b.remotePlayers);
    EXPECT_EQ(a.host, b.host);
    EXPECT_EQ(a.windowed, b.windowed);
    EXPECT_EQ(a.match.language, b.match.language);
}

menu::LocalSetup Local(const std::string& name = "Ann", const std::string& language = "ENG") {
    menu::LocalSetup local;
    local.playerName = name;
    local.language = language;
    return local;
}

TEST(MatchArguments, EveryChoiceMakesTheMatchItsCommandLineMakes) {
    MatchChoice solo;  // the player alone, the whole course, stroke play, beginner
    ExpectSameMatch(menu::BuildMatchArguments(solo, {1, 18}, Local()).args,
                    {"--players", "Ann", "--course", "1", "--first-hole", "1", "--last-hole", "18",
                     "--windowed", "--language", "ENG"});

    MatchChoice vegas;
    vegas.course = 2;
    vegas.span = HoleSpan::kRange;
    vegas.firstHole = 3;
    vegas.lastHole = 5;
    vegas.mode = GameMode::kVegas;
    vegas.level = 0;
    vegas.stake = 10;
    vegas.nearAward = vegas.longestAward = vegas.concede = vegas.freeGame = vegas.observerChat = true;
    vegas.seats[1] = {SeatKind::kFriend, "Bob", {}};
    vegas.seats[2] = {SeatKind::kFriend, "", {}};
    menu::LocalSetup local = Local();
    local.windowed = false;
    ExpectSameMatch(menu::BuildMatchArguments(vegas, {2, 9}, local).args,
                    {"--players", "Ann,Bob,Friend3", "--remote", "Bob,Friend3",     "--host",     "--course",
                     "2",         "--first-hole",    "3",        "--last-hole",     "5",          "--mode",
                     "vegas",     "--level",         "0",        "--stake",         "10",         "--near",
                     "--longest", "--give",          "--free",   "--observer-chat", "--language", "ENG"});

    MatchChoice team;
    team.mode = GameMode::kSkins;
    team.level = 1;
    team.teamPlay = true;
    team.span = HoleSpan::kBack;
    for (int i = 1; i < menu::kSeats; ++i) {
        team.seats[static_cast<size_t>(i)] = {SeatKind::kFriend, "P" + std::to_string(i), {}};
    }
    ExpectSameMatch(menu::BuildMatchArguments(team, {1, 18}, Local("Ann", "KOR")).args,
                    {"--players", "Ann,P1,P2,P3", "--remote", "P1,P2,P3", "--host", "--mode", "skins",
                     "--level", "1", "--team", "--first-hole", "10", "--last-hole", "18", "--course", "1",
                     "--windowed", "--language", "KOR"});
}

TEST(MatchArguments, AMatchWithoutWatchersSaysSoInItsStartFiles) {
    MatchChoice closed;
    closed.observers = false;
    closed.observerChat = true;  // no watchers, so no watchers' chat either
    const auto args = menu::BuildMatchArguments(closed, {1, 18}, Local()).args;
    ExpectSameMatch(args, {"--players", "Ann", "--course", "1", "--first-hole", "1", "--last-hole", "18",
                           "--windowed", "--language", "ENG", "--no-observers"});
    const std::string start = StartFiles(Parse(args))[0];
    EXPECT_NE(start.find("\nOBSERVER 0\n"), std::string::npos) << start;
    EXPECT_NE(start.find("\nOBCHAT 0\n"), std::string::npos) << start;
    EXPECT_NE(StartFiles(Parse({"--players", "Ann"}))[0].find("\nOBSERVER 1\n"), std::string::npos);

    lobby::RavelinOptions refused;
    std::string error;
    EXPECT_FALSE(lobby::ParseRavelinOptions({"--players", "Ann", "--observers", "Cy", "--no-observers"},
                                            refused, error));
}

TEST(MatchArguments, OnlyTheOptionsTheRulesHoldReachTheCommandLine) {
    MatchChoice alone;
    alone.level = 0;
    alone.mode = GameMode::kSkins;
    alone.stake = 50;
    alone.nearAward = alone.concede = alone.teamPlay = true;
    const auto args = menu::BuildMatchArguments(alone, {1, 18}, Local()).args;
    for (const char* option : {"--stake", "--near", "--give", "--team"}) {
        EXPECT_EQ(std::find(args.begin(), args.end(), option), args.end()) << option;
    }

    MatchChoice beginners = alone;
    beginners.level = 2;
    beginners.seats[1] = {SeatKind::kFriend, "Bob", {}};
    const menu::ApplicableOptions at2 = menu::OptionsThatApply(beginners);
    EXPECT_FALSE(at2.stake);  // the beginner's level holds no betting and no awards
    EXPECT_FALSE(at2.awards);
    EXPECT_TRUE(at2.concede);
    beginners.mode = GameMode::kStroke;
    EXPECT_FALSE(menu::OptionsThatApply(beginners).concede);
}

TEST(MatchArguments, HoleSpansFollowTheCourse) {
    MatchChoice c;
    int first = 0;
    int last = 0;
    c.span = HoleSpan::kFront;
    menu::ResolveHoles(c, 18, first, last);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(1, 9));
    c.span = HoleSpan::kBack;
    menu::ResolveHoles(c, 18, first, last);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(10, 18));
    menu::ResolveHoles(c, 9, first, last);  // a nine-hole course has no back nine: all of it
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(1, 9));
    c.span = HoleSpan::kRange;
    c.firstHole = 7;
    c.lastHole = 40;
    menu::ResolveHoles(c, 9, first, last);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(7, 9));
    c.firstHole = 12;
    c.lastHole = 2;
    menu::ResolveHoles(c, 9, first, last);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(9, 9));
}

TEST(MatchArguments, NamesAreCheckedAsRavelinChecksThem) {
    EXPECT_EQ(menu::CheckName("", "ENG", 12), NameProblem::kEmpty);
    EXPECT_EQ(menu::CheckName("Annabelle Lee", "ENG", 12), NameProblem::kTooLong);
    EXPECT_EQ(menu::CheckName("Ann \"Ace\"", "ENG", 12), NameProblem::kQuote);
    EXPECT_EQ(menu::CheckName("김철수", "ENG", 12), NameProblem::kLetters);
    EXPECT_EQ(menu::CheckName("김철수", "KOR", 12), NameProblem::kNone);  // six bytes in CP949
    EXPECT_EQ(menu::CheckName("김철수김철수김", "KOR", 12), NameProblem::kTooLong);
    EXPECT_EQ(menu::CheckName("やまだ", "JPN", 12), NameProblem::kNone);

    MatchChoice twice;
    twice.seats[2] = {SeatKind::kFriend, "Ann", {}};
    const menu::MatchArguments refused = menu::BuildMatchArguments(twice, {1, 18}, Local());
    EXPECT_EQ(refused.problem, NameProblem::kTwice);
    EXPECT_EQ(refused.seat, 2);
    EXPECT_TRUE(refused.args.empty());

    // A Korean name reaches the command line in UTF-8, as typed in a terminal, and Ravelin writes it
    // in CP949, the code page the Korean game reads.
    const menu::MatchArguments korean =
        menu::BuildMatchArguments(MatchChoice{}, {1, 18}, Local("김철수", "KOR"));
    ASSERT_EQ(korean.problem, NameProblem::kNone);
    const lobby::RavelinOptions parsed = Parse(korean.args);
    ASSERT_EQ(parsed.players.size(), 1u);
    EXPECT_EQ(parsed.players[0], "\xB1\xE8\xC3\xB6\xBC\xF6");
}

TEST(MatchArguments, ComputerGolfersSitWhereRavelinSeatsThem) {
    MatchChoice c;
    c.seats[1] = {SeatKind::kComputer, "", menu::ComputerLevel::kPro};
    c.seats[2] = {SeatKind::kFriend, "Bob", {}};
    c.seats[3] = {SeatKind::kComputer, "Max", menu::ComputerLevel::kRookie};
    // Ravelin seats the computer golfers after the people, whatever their place on the screen.
    ExpectSameMatch(
        menu::BuildMatchArguments(c, {1, 18}, Local()).args,
        {"--players", "Ann,Bob", "--computer", "Pro2:pro,Max:rookie", "--remote", "Bob", "--host", "--course",
         "1", "--first-hole", "1", "--last-hole", "18", "--windowed", "--language", "ENG"});
    const lobby::RavelinOptions seated = Parse(menu::BuildMatchArguments(c, {1, 18}, Local()).args);
    EXPECT_EQ(seated.players, (std::vector<std::string>{"Ann", "Bob", "Pro2", "Max"}));

    MatchChoice watched;  // computer golfers only: the player watches them
    watched.seats[0] = {SeatKind::kComputer, "", menu::ComputerLevel::kAmateur};
    watched.seats[1] = {SeatKind::kComputer, "", menu::ComputerLevel::kPro};
    const lobby::RavelinOptions o = Parse(menu::BuildMatchArguments(watched, {1, 18}, Local()).args);
    EXPECT_EQ(o.players, (std::vector<std::string>{"Amateur1", "Pro2"}));
    EXPECT_EQ(o.observers, (std::vector<std::string>{"Ann"}));
}

TEST(MatchArguments, ComputerSeatsAndWatchingThePlayersOneSetUp) {
    MatchChoice c;
    c.seats[0] = {SeatKind::kComputer, "", menu::ComputerLevel::kPro};
    c.seats[1] = {SeatKind::kComputer, "Max", menu::ComputerLevel::kRookie};
    const auto args = menu::BuildMatchArguments(c, {1, 18}, Local()).args;
    const auto at = std::find(args.begin(), args.end(), "--computer");
    ASSERT_NE(at, args.end());
    EXPECT_EQ(*(at + 1), "Pro1:pro,Max:rookie");
    const auto observer = std::find(args.begin(), args.end(), "--observers");
    ASSERT_NE(observer, args.end());  // without a seat of his own the player watches
    EXPECT_EQ(*(observer + 1), "Ann");
}

}  // namespace
