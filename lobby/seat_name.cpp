#include "lobby/seat_name.h"

#include <utility>
#include <vector>

#include "lobby/ravelin_options.h"
#include "platform/code_page.h"

namespace lobby {

namespace {

platform::CodePage CodePageOf(const std::string& language) {
    platform::CodePage codePage = platform::CodePage::Western1252;
    platform::LanguageCodePage(language, codePage);
    return codePage;
}

bool ConvertName(std::string& name, size_t maxBytes, const char* what, const std::string& language,
                 std::string& error) {
    std::string bytes;
    const NameProblem problem = SeatNameBytes(name, language, maxBytes, bytes);
    if (problem != NameProblem::kNone) {
        error = NameProblemReason(problem, what, name, maxBytes, language);
        return false;
    }
    name = std::move(bytes);
    return true;
}

}  // namespace

NameProblem NameBytesProblem(const std::string& bytes, size_t maxBytes) {
    if (bytes.empty()) {
        return NameProblem::kEmpty;
    }
    if (!FitsStartFileQuotes(bytes)) {
        return NameProblem::kQuote;
    }
    return bytes.size() > maxBytes ? NameProblem::kTooLong : NameProblem::kNone;
}

NameProblem SeatNameBytes(const std::string& utf8, const std::string& language, size_t maxBytes,
                          std::string& bytes) {
    if (utf8.empty()) {
        return NameProblem::kEmpty;
    }
    std::string converted;
    size_t bad = 0;
    if (!platform::Utf8ToCodePage(utf8, CodePageOf(language), converted, bad)) {
        return NameProblem::kLetters;
    }
    const NameProblem problem = NameBytesProblem(converted, maxBytes);
    if (problem == NameProblem::kNone) {
        bytes = std::move(converted);
    }
    return problem;
}

std::string NameProblemReason(NameProblem problem, const char* what, const std::string& name, size_t maxBytes,
                              const std::string& language) {
    const std::string named = std::string(what) + " name \"" + name + "\"";
    switch (problem) {
        case NameProblem::kEmpty:
            return std::string("a ") + what + " name cannot be empty";
        case NameProblem::kTooLong:
            return named + " is longer than " + std::to_string(maxBytes) +
                   " bytes (a Korean or Japanese letter takes two)";
        case NameProblem::kQuote:
            return named + " cannot hold a double quote or a control character";
        case NameProblem::kLetters:
            return named + " has a letter that the code page of " + language + " cannot hold";
        case NameProblem::kTwice:
            return "the name \"" + name + "\" is used twice";
        case NameProblem::kNone:
            break;
    }
    return {};
}

bool TextsInCodePage(RavelinOptions& o, std::string& error) {
    const std::string& language = o.match.language;
    const std::pair<const char*, std::string*> texts[] = {{"--game-name", &o.match.gameName},
                                                          {"--course-name", &o.match.courseName}};
    for (const auto& [option, text] : texts) {
        std::string bytes;
        size_t bad = 0;
        if (!platform::Utf8ToCodePage(*text, CodePageOf(language), bytes, bad)) {
            error = std::string(option) + " has a letter that the code page of " + language + " cannot hold";
            return false;
        }
        *text = std::move(bytes);
    }
    if (IsJoining(o)) {
        return ConvertName(o.name, o.observe ? kMaxObserverName : kMaxPlayerName,
                           o.observe ? "observer" : "player", language, error);
    }
    std::vector<std::string*> players;
    for (std::string& name : o.players) {
        players.push_back(&name);
    }
    for (ComputerSeat& seat : o.computers) {
        players.push_back(&seat.name);
    }
    for (std::string& name : o.remotePlayers) {
        players.push_back(&name);
    }
    for (std::string* name : players) {
        if (!ConvertName(*name, kMaxPlayerName, "player", language, error)) {
            return false;
        }
    }
    for (std::string& name : o.observers) {
        if (!ConvertName(name, kMaxObserverName, "observer", language, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace lobby
