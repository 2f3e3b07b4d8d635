#include "lobby/menu/round_record.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <fstream>

#include "game/shell/lobby/lobby_messages.h"

namespace menu {

namespace {

using nlohmann::json;

// Score lines hold small numbers; anything beyond these is not a score.
constexpr int kMaxHoles = 99;
constexpr int kMaxPlayers = 8;

PlayerRound* PlayerNamed(RoundRecord& round, const std::string& name) {
    for (PlayerRound& p : round.players) {
        if (p.name == name) {
            return &p;
        }
    }
    if (name.empty() || round.players.size() >= kMaxPlayers) {
        return nullptr;
    }
    round.players.push_back({name, {}, 0, 0, false});
    return &round.players.back();
}

void TakeHoleScore(RoundRecord& round, const json& j) {
    const int hole = j.value("hole", 0);
    const int strokes = j.value("strokes", 0);
    PlayerRound* p = PlayerNamed(round, j.value("from", std::string()));
    const int index = hole - round.firstHole;
    if (p == nullptr || index < 0 || index > round.lastHole - round.firstHole || index >= kMaxHoles ||
        strokes < 0) {
        return;
    }
    if (p->strokes.size() <= static_cast<size_t>(index)) {
        p->strokes.resize(static_cast<size_t>(index) + 1, 0);
    }
    p->strokes[static_cast<size_t>(index)] = strokes;
}

void TakeFinalScores(RoundRecord& round, const json& j) {
    if (!j.contains("scores") || !j["scores"].is_array()) {
        return;
    }
    std::vector<std::string> order;  // the seats' order, which the scoreboard keeps
    for (const json& entry : j["scores"]) {
        if (!entry.is_object() || entry.value("present", 0) != 1) {
            continue;
        }
        if (PlayerRound* p = PlayerNamed(round, entry.value("name", std::string())); p != nullptr) {
            p->total = entry.value("strokes", 0);
            p->finished = true;
            order.push_back(p->name);
        }
    }
    auto rank = [&order](const PlayerRound& p) {
        return std::find(order.begin(), order.end(), p.name) - order.begin();
    };
    std::stable_sort(round.players.begin(), round.players.end(),
                     [&rank](const PlayerRound& a, const PlayerRound& b) { return rank(a) < rank(b); });
    round.complete = true;
}

// Every client reports the changes of its own player; a change is counted from his own report only,
// so that it is not counted once per client.
void TakeBallChange(RoundRecord& round, const json& j) {
    const std::string player = j.value("player", std::string());
    if (player != j.value("from", std::string())) {
        return;
    }
    if (PlayerRound* p = PlayerNamed(round, player); p != nullptr) {
        p->money += j.value("change", 0);
    }
}

}  // namespace

void TakeReportLine(RoundRecord& round, const std::string& line) {
    const json j = json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("type") || !j["type"].is_number_integer()) {
        return;
    }
    const auto type = j["type"].get<int64_t>();
    if (type == shell::kMsgHoleReport) {
        TakeHoleScore(round, j);
    } else if (type == shell::kMsgFinalScores) {
        TakeFinalScores(round, j);
    } else if (type == shell::kMsgBallChange) {
        TakeBallChange(round, j);
    }
}

int OverPar(const PlayerRound& player, const std::vector<int>& pars) {
    int over = 0;
    for (size_t i = 0; i < player.strokes.size() && i < pars.size(); ++i) {
        if (player.strokes[i] > 0) {
            over += player.strokes[i] - pars[i];
        }
    }
    return over;
}

std::string RoundToJson(const RoundRecord& r) {
    json players = json::array();
    for (const PlayerRound& p : r.players) {
        players.push_back({{"name", p.name},
                           {"strokes", p.strokes},
                           {"total", p.total},
                           {"money", p.money},
                           {"finished", p.finished}});
    }
    const json j = {{"date", r.date},
                    {"course", r.course},
                    {"course_name", r.courseName},
                    {"first_hole", r.firstHole},
                    {"last_hole", r.lastHole},
                    {"mode", r.mode},
                    {"practice", r.practice},
                    {"me", r.me},
                    {"complete", r.complete},
                    {"players", players}};
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool RoundFromJson(const std::string& line, RoundRecord& out) {
    const json j = json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("players") || !j["players"].is_array()) {
        return false;
    }
    try {
        RoundRecord r;
        r.date = j.at("date").get<std::string>();
        r.course = j.at("course").get<int>();
        r.courseName = j.value("course_name", std::string());
        r.firstHole = j.value("first_hole", 1);
        r.lastHole = j.value("last_hole", r.firstHole);
        r.mode = j.value("mode", std::string("stroke"));
        r.practice = j.value("practice", false);
        r.me = j.value("me", std::string());
        r.complete = j.value("complete", false);
        for (const json& p : j["players"]) {
            PlayerRound player;
            player.name = p.at("name").get<std::string>();
            player.strokes = p.value("strokes", std::vector<int>());
            player.total = p.value("total", 0);
            player.money = p.value("money", 0);
            player.finished = p.value("finished", false);
            if (player.strokes.size() > kMaxHoles || r.players.size() >= kMaxPlayers) {
                return false;
            }
            r.players.push_back(player);
        }
        out = r;
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

std::vector<RoundRecord> ReadRounds(const std::filesystem::path& file, size_t keep) {
    std::ifstream in(file);
    std::deque<RoundRecord> rounds;
    for (std::string line; std::getline(in, line);) {
        RoundRecord r;
        if (RoundFromJson(line, r)) {
            rounds.push_back(r);
            if (rounds.size() > keep) {
                rounds.pop_front();
            }
        }
    }
    return {rounds.begin(), rounds.end()};
}

bool AppendRound(const std::filesystem::path& file, const RoundRecord& round) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // A line cut short by a crash must not swallow this one: start on a line of its own.
    bool endsInLine = true;
    if (std::ifstream last(file, std::ios::binary | std::ios::ate); last && last.tellg() > 0) {
        last.seekg(-1, std::ios::end);
        endsInLine = last.get() == '\n';
    }
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << (endsInLine ? "" : "\n") << RoundToJson(round) << "\n";
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace menu
