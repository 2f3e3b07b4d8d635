#include "lobby/remote_settings.h"

#include <nlohmann/json.hpp>

#include "lobby/seat_name.h"
#include "platform/code_page.h"

namespace lobby {

namespace {

using Json = nlohmann::json;

struct IntField {
    const char* key;
    int MatchSettings::*field;
    int low;
    int high;
};
constexpr IntField kIntFields[] = {
    {"course", &MatchSettings::course, 0, 99},       {"firstHole", &MatchSettings::firstHole, 0, 99},
    {"lastHole", &MatchSettings::lastHole, 0, 99},   {"gameMode", &MatchSettings::gameMode, 0, 2},
    {"level", &MatchSettings::level, 0, 2},          {"stake", &MatchSettings::stake, 0, 1000000},
    {"balls", &MatchSettings::balls, 0, 1000000000},
};

struct BoolField {
    const char* key;
    bool MatchSettings::*field;
};
constexpr BoolField kBoolFields[] = {
    {"teamPlay", &MatchSettings::teamPlay},
    {"nearOption", &MatchSettings::nearOption},
    {"longestOption", &MatchSettings::longestOption},
    {"giveOption", &MatchSettings::giveOption},
    {"freeGame", &MatchSettings::freeGame},
    {"observerChat", &MatchSettings::observerChat},
    {"observersAllowed", &MatchSettings::observersAllowed},
};

struct TextField {
    const char* key;
    std::string MatchSettings::*field;
    size_t maxLength;
    bool inCodePage;  // held in the match language's code page, sent in UTF-8
};
// The language first: the texts after it are read in its code page.
constexpr TextField kTextFields[] = {
    {"language", &MatchSettings::language, 3, false},
    {"gameName", &MatchSettings::gameName, 64, true},
    {"courseName", &MatchSettings::courseName, 64, true},
};

bool Fail(std::string& error, const std::string& what) {
    error = "the host's match settings are not usable: " + what;
    return false;
}

platform::CodePage CodePageOf(const std::string& language) {
    platform::CodePage codePage = platform::CodePage::Western1252;
    platform::LanguageCodePage(language, codePage);
    return codePage;
}

// Names and texts travel in UTF-8 (JSON holds no other text) and are used in the match's code page.
std::string OnTheWire(const std::string& bytes, const std::string& language) {
    return platform::CodePageToUtf8(bytes, CodePageOf(language));
}

bool NameFromTheWire(const Json& name, const std::string& language, size_t maxBytes, const char* what,
                     std::string& bytes, std::string& error) {
    if (!name.is_string()) {
        return Fail(error, std::string("a ") + what + " name is missing");
    }
    const NameProblem problem = SeatNameBytes(name.get<std::string>(), language, maxBytes, bytes);
    if (problem != NameProblem::kNone) {
        return Fail(error, NameProblemReason(problem, what, name.get<std::string>(), maxBytes, language));
    }
    return true;
}

bool DecodeSeat(const Json& seat, const std::string& language, const std::vector<std::string>& players,
                Seat& out, std::string& error) {
    if (!seat.is_object() || !seat.contains("name") || !seat.contains("observer") ||
        !seat["observer"].is_boolean() || !seat.contains("slot") || !seat["slot"].is_number_integer()) {
        return Fail(error, "no seat");
    }
    out.observer = seat["observer"].get<bool>();
    const auto slot = seat["slot"].get<int64_t>();
    out.joinsRunning = seat.contains("joinsRunning") && seat["joinsRunning"].is_boolean() &&
                       seat["joinsRunning"].get<bool>();
    if (!NameFromTheWire(seat["name"], language, out.observer ? kMaxObserverName : kMaxPlayerName, "seat",
                         out.name, error)) {
        return false;
    }
    if (out.observer) {
        out.slot = 0;
        return true;
    }
    if (slot < 0 || static_cast<size_t>(slot) >= players.size() || players[slot] != out.name) {
        return Fail(error, "the seat is not one of the players");
    }
    out.slot = static_cast<int>(slot);
    return true;
}

}  // namespace

std::string EncodeRemoteMatch(const RemoteMatch& remote) {
    Json json;
    for (const IntField& f : kIntFields) {
        json[f.key] = remote.match.*f.field;
    }
    for (const BoolField& f : kBoolFields) {
        json[f.key] = remote.match.*f.field;
    }
    const std::string& language = remote.match.language;
    for (const TextField& f : kTextFields) {
        json[f.key] = f.inCodePage ? OnTheWire(remote.match.*f.field, language) : remote.match.*f.field;
    }
    json["players"] = Json::array();
    for (const std::string& name : remote.players) {
        json["players"].push_back(OnTheWire(name, language));
    }
    json["seat"] = {{"name", OnTheWire(remote.seat.name, language)},
                    {"observer", remote.seat.observer},
                    {"slot", remote.seat.slot},
                    {"joinsRunning", remote.seat.joinsRunning}};
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool DecodeRemoteMatch(const std::string& text, RemoteMatch& out, std::string& error) {
    const Json json = Json::parse(text, nullptr, false);
    if (!json.is_object()) {
        return Fail(error, "not a JSON object");
    }
    RemoteMatch remote;
    for (const IntField& f : kIntFields) {
        if (!json.contains(f.key) || !json[f.key].is_number_integer() || json[f.key].get<int64_t>() < f.low ||
            json[f.key].get<int64_t>() > f.high) {
            return Fail(error, std::string(f.key) + " is missing or out of range");
        }
        remote.match.*f.field = json[f.key].get<int>();
    }
    for (const BoolField& f : kBoolFields) {
        if (!json.contains(f.key) || !json[f.key].is_boolean()) {
            return Fail(error, std::string(f.key) + " is missing");
        }
        remote.match.*f.field = json[f.key].get<bool>();
    }
    for (const TextField& f : kTextFields) {
        if (!json.contains(f.key) || !json[f.key].is_string() ||
            json[f.key].get<std::string>().size() > f.maxLength) {
            return Fail(error, std::string(f.key) + " is missing or too long");
        }
        const std::string wire = json[f.key].get<std::string>();
        std::string value = wire;
        size_t bad = 0;
        if ((f.inCodePage &&
             !platform::Utf8ToCodePage(wire, CodePageOf(remote.match.language), value, bad)) ||
            !FitsStartFileQuotes(value)) {
            return Fail(error, std::string(f.key) + " cannot be written");
        }
        remote.match.*f.field = value;
    }
    if (!json.contains("players") || !json["players"].is_array() || json["players"].empty() ||
        json["players"].size() > 4) {
        return Fail(error, "a match has 1 to 4 players");
    }
    for (const Json& name : json["players"]) {
        std::string bytes;
        if (!NameFromTheWire(name, remote.match.language, kMaxPlayerName, "player", bytes, error)) {
            return false;
        }
        remote.players.push_back(bytes);
    }
    if (!json.contains("seat") ||
        !DecodeSeat(json["seat"], remote.match.language, remote.players, remote.seat, error)) {
        return false;
    }
    out = remote;
    return true;
}

}  // namespace lobby
