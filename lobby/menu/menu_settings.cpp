#include "lobby/menu/menu_settings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <stdexcept>
#include <utility>

#include "lobby/client_setup.h"
#include "platform/durable_files.h"

namespace fs = std::filesystem;

namespace menu {

namespace {

using nlohmann::json;

// A settings file is a few hundred bytes; anything much larger is not one.
constexpr uintmax_t kMaxSettingsBytes = 1 << 20;

// A value the file cannot hold: the whole file counts as damaged.
struct Damaged : std::runtime_error {
    Damaged() : std::runtime_error("damaged settings") {}
};

template <typename Enum, size_t N>
using NameTable = std::array<std::pair<Enum, const char*>, N>;

constexpr NameTable<SeatKind, 4> kSeatKinds{{{SeatKind::kOpen, "open"},
                                             {SeatKind::kMe, "me"},
                                             {SeatKind::kComputer, "computer"},
                                             {SeatKind::kFriend, "friend"}}};
constexpr NameTable<HoleSpan, 4> kSpans{{{HoleSpan::kAll, "all"},
                                         {HoleSpan::kFront, "front"},
                                         {HoleSpan::kBack, "back"},
                                         {HoleSpan::kRange, "range"}}};

template <typename Enum, size_t N>
const char* NameOf(const NameTable<Enum, N>& table, Enum value) {
    for (const auto& [v, name] : table) {
        if (v == value) {
            return name;
        }
    }
    return table[0].second;
}

template <typename Enum, size_t N>
Enum ValueOf(const NameTable<Enum, N>& table, const json& j) {
    if (j.is_string()) {
        for (const auto& [v, name] : table) {
            if (j.get<std::string>() == name) {
                return v;
            }
        }
    }
    throw Damaged();
}

// A value named the way the command line names it.
template <typename Enum, size_t N>
Enum ValueOf(const std::array<Enum, N>& all, const char* (*nameOf)(Enum), const json& j) {
    if (j.is_string()) {
        for (const Enum v : all) {
            if (j.get<std::string>() == nameOf(v)) {
                return v;
            }
        }
    }
    throw Damaged();
}

// The readers of one field: a missing key keeps the default, a key of the wrong type or out of
// range is damage.
void Read(const json& j, const char* key, std::string& out, size_t maxBytes) {
    if (j.contains(key)) {
        if (!j[key].is_string() || j[key].get<std::string>().size() > maxBytes) {
            throw Damaged();
        }
        out = j[key].get<std::string>();
    }
}
void Read(const json& j, const char* key, int& out, int low, int high) {
    if (j.contains(key)) {
        if (!j[key].is_number_integer() || j[key].get<int64_t>() < low || j[key].get<int64_t>() > high) {
            throw Damaged();
        }
        out = j[key].get<int>();
    }
}
void Read(const json& j, const char* key, bool& out) {
    if (j.contains(key)) {
        if (!j[key].is_boolean()) {
            throw Damaged();
        }
        out = j[key].get<bool>();
    }
}

json MatchToJson(const MatchChoice& m) {
    json seats = json::array();
    for (const SeatChoice& s : m.seats) {
        seats.push_back(
            {{"kind", NameOf(kSeatKinds, s.kind)}, {"name", s.name}, {"level", ComputerLevelName(s.level)}});
    }
    return {{"course", m.course},
            {"holes", NameOf(kSpans, m.span)},
            {"first_hole", m.firstHole},
            {"last_hole", m.lastHole},
            {"mode", GameModeName(m.mode)},
            {"level", m.level},
            {"stake", m.stake},
            {"near", m.nearAward},
            {"longest", m.longestAward},
            {"concede", m.concede},
            {"team", m.teamPlay},
            {"free", m.freeGame},
            {"observers", m.observers},
            {"observer_chat", m.observerChat},
            {"seats", seats}};
}

MatchChoice MatchFromJson(const json& j) {
    if (!j.is_object()) {
        throw Damaged();
    }
    MatchChoice m;
    Read(j, "course", m.course, 0, 99);
    if (j.contains("holes")) {
        m.span = ValueOf(kSpans, j["holes"]);
    }
    Read(j, "first_hole", m.firstHole, 1, 99);
    Read(j, "last_hole", m.lastHole, 1, 99);
    if (j.contains("mode")) {
        m.mode = ValueOf(kGameModes, GameModeName, j["mode"]);
    }
    Read(j, "level", m.level, 0, 2);
    Read(j, "stake", m.stake, 0, 1000000);
    Read(j, "near", m.nearAward);
    Read(j, "longest", m.longestAward);
    Read(j, "concede", m.concede);
    Read(j, "team", m.teamPlay);
    Read(j, "free", m.freeGame);
    Read(j, "observers", m.observers);
    Read(j, "observer_chat", m.observerChat);
    if (j.contains("seats")) {
        const json& seats = j["seats"];
        if (!seats.is_array() || seats.size() != kSeats) {
            throw Damaged();
        }
        for (size_t i = 0; i < kSeats; ++i) {
            if (!seats[i].is_object()) {
                throw Damaged();
            }
            SeatChoice& s = m.seats[i];
            s = SeatChoice{};
            if (seats[i].contains("kind")) {
                s.kind = ValueOf(kSeatKinds, seats[i]["kind"]);
            }
            if (seats[i].contains("level")) {
                s.level = ValueOf(kComputerLevels, ComputerLevelName, seats[i]["level"]);
            }
            Read(seats[i], "name", s.name, 64);
        }
    }
    return m;
}

fs::path XdgFolder(const char* xdg, const char* home, const char* homeRelative) {
    if (xdg != nullptr && xdg[0] == '/') {
        return fs::path(xdg) / "brightlea";
    }
    if (home != nullptr && home[0] != '\0') {
        return fs::path(home) / homeRelative / "brightlea";
    }
    return fs::path("brightlea");
}

}  // namespace

std::string FormatSettings(const MenuSettings& s) {
    const json j = {{"version", kSettingsVersion},
                    {"name", s.name},
                    {"language", s.language},
                    {"windowed", s.windowed},
                    {"scale", s.scale},
                    {"sound_volume", s.soundVolume},
                    {"music_volume", s.musicVolume},
                    {"level", s.level},
                    {"via", s.via},
                    {"last_match", MatchToJson(s.lastMatch)}};
    return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

LoadedSettings ParseSettings(const std::string& text) {
    LoadedSettings loaded;
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("version") || !j["version"].is_number_integer()) {
        loaded.notice = SettingsNotice::kDamaged;
        return loaded;
    }
    if (j["version"].get<int64_t>() != kSettingsVersion) {
        loaded.notice = SettingsNotice::kOtherVersion;
        return loaded;
    }
    try {
        MenuSettings s;
        Read(j, "name", s.name, 64);
        Read(j, "language", s.language, 3);
        if (s.language != "ENG" && s.language != "KOR" && s.language != "JPN") {
            throw Damaged();
        }
        Read(j, "windowed", s.windowed);
        Read(j, "scale", s.scale, 0, kMaxScale);
        Read(j, "sound_volume", s.soundVolume, 0, 100);
        Read(j, "music_volume", s.musicVolume, 0, 100);
        Read(j, "level", s.level, 0, 2);
        Read(j, "via", s.via, 255);
        if (j.contains("last_match")) {
            s.lastMatch = MatchFromJson(j["last_match"]);
        }
        loaded.settings = s;
    } catch (const Damaged&) {
        loaded.notice = SettingsNotice::kDamaged;
    }
    return loaded;
}

fs::path SettingsPath(const char* xdgConfigHome, const char* home) {
    return XdgFolder(xdgConfigHome, home, ".config") / "settings.json";
}

fs::path DataFolder(const char* xdgDataHome, const char* home) {
    return XdgFolder(xdgDataHome, home, ".local/share");
}

LoadedSettings LoadSettings(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        LoadedSettings first;
        first.notice = SettingsNotice::kFirstStart;
        return first;
    }
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxSettingsBytes) {
        LoadedSettings damaged;
        damaged.notice = SettingsNotice::kDamaged;
        return damaged;
    }
    return ParseSettings(lobby::ReadWholeFile(path));
}

bool SaveSettings(const fs::path& path, const MenuSettings& settings) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    return platform::ReplaceFileDurably(path, FormatSettings(settings));
}

}  // namespace menu
