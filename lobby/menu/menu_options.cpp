// The options the menu starts Ravelin with for a match set up, a practised hole or a join, with
// the reason in the message when something keeps it from starting.

#include <algorithm>

#include "lobby/menu/menu_input.h"
#include "lobby/menu/menu_layout.h"
#include "lobby/ravelin_options.h"

namespace menu {

std::vector<std::string> MatchOptions(MenuState& s, const MatchChoice& choice) {
    const lobby::CourseSummary* course = ChosenCourse(s, choice.course);
    if (course == nullptr) {
        s.message = {s.courses.empty() ? Text::kNoCourses : Text::kCourseMissing,
                     {s.courses.empty() ? s.dataDir : std::to_string(choice.course)},
                     true};
        return {};
    }
    LocalSetup local;
    local.playerName = s.settings.name;
    local.language = s.settings.language;
    local.windowed = s.settings.windowed;
    local.dataDir = s.dataDir;
    MatchArguments made = BuildMatchArguments(choice, {course->number, course->holes}, local);
    if (made.problem != NameProblem::kNone) {
        s.message = {NameProblemText(made.problem),
                     {made.seat >= 0 ? SeatName(choice, made.seat, s.settings.name) : s.settings.name},
                     true};
        return {};
    }
    if (HasFriendSeat(choice)) {
        // The player starts the match from the waiting room; the home router is asked to let
        // friends in; a relay, when the settings name one, reaches friends behind routers.
        made.args.insert(made.args.end(), {"--start-on-command", "--map-port"});
        if (!s.settings.via.empty()) {
            made.args.insert(made.args.end(), {"--via", s.settings.via});
        }
    }
    made.args.insert(made.args.end(), s.extraArgs.begin(), s.extraArgs.end());
    return made.args;
}

void SplitPastedAddress(const std::string& text, std::string& address, std::string& code) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        address.clear();
        return;
    }
    const size_t blank = text.find(' ', first);
    address = text.substr(first, blank == std::string::npos ? std::string::npos : blank - first);
    if (blank != std::string::npos) {
        const size_t start = text.find_first_not_of(' ', blank);
        if (start != std::string::npos) {
            code = text.substr(start, text.find(' ', start) - start);
        }
    }
}

std::vector<std::string> JoinOptions(MenuState& s) {
    std::string address;
    std::string code = s.join.code;
    SplitPastedAddress(s.join.address, address, code);
    if (address.empty() && s.settings.via.empty()) {
        s.message = {Text::kBadAddress, {}, true};
        return {};
    }
    if (code.empty()) {
        s.message = {Text::kCodeMissing, {}, true};
        return {};
    }
    const size_t longest = s.join.watch ? lobby::kMaxObserverName : lobby::kMaxPlayerName;
    if (const NameProblem problem = CheckName(s.settings.name, s.settings.language, longest);
        problem != NameProblem::kNone) {
        s.message = {NameProblemText(problem), {s.settings.name}, true};
        return {};
    }
    std::vector<std::string> args = {"--data", s.dataDir,       "--code",     code,
                                     "--name", s.settings.name, "--language", s.settings.language};
    if (!address.empty()) {
        args.insert(args.end(), {"--join", address});
    }
    if (!s.settings.via.empty()) {
        args.insert(args.end(), {"--via", s.settings.via});
    }
    if (s.join.watch) {
        args.push_back("--observe");
    }
    if (s.settings.windowed) {
        args.push_back("--windowed");
    }
    args.insert(args.end(), s.extraArgs.begin(), s.extraArgs.end());
    return args;
}

}  // namespace menu
