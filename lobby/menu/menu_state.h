#pragma once
// The front end's whole state as plain values: which screen shows, what the player has chosen and
// typed, the courses of the game data, the match that runs, its results and the rounds played.
// Screens are laid out from it (menu_layout.h) and changed by presses and keys (menu_input.h);
// nothing in it touches a window, a file or a process.

#include <string>
#include <vector>

#include "lobby/course_list.h"
#include "lobby/menu/match_choice.h"
#include "lobby/menu/menu_settings.h"
#include "lobby/menu/menu_text.h"
#include "lobby/menu/round_record.h"

namespace menu {

enum class Screen {
    kMain,
    kNewMatch,
    kJoin,
    kWaiting,
    kPlaying,
    kResults,
    kHistory,
    kSettings,
    kHowTo,
    kPractice
};

// Everything a player can press or type into. A widget is named by its action and an argument
// (the seat, the course, the option...).
enum class Action {
    kNone,
    kPlayNow,
    kOpenScreen,  // arg: the Screen
    kQuit,
    kBack,
    kCourse,       // arg: index in the course list
    kPreviewHole,  // arg: -1 or +1
    kSpan,         // arg: the HoleSpan
    kRangeFirst,   // arg: -1 or +1
    kRangeLast,    // arg: -1 or +1
    kMode,         // arg: the GameMode
    kLevel,        // arg: 0-2
    kStake,        // arg: -1 or +1
    kToggle,       // arg: the MatchToggle
    kSeatKind,     // arg: seat
    kSeatLevel,    // arg: seat
    kSeatName,     // arg: seat (a text field)
    kStartMatch,
    kStopMatch,
    kStartHosted,  // the waiting room's start button
    kJoinAddress,  // text field
    kJoinCode,     // text field
    kJoinAs,       // arg: 0 player, 1 watcher
    kJoinMatch,
    kSettingName,      // text field
    kSettingLanguage,  // arg: index of kLanguages
    kSettingWindowed,  // arg: 1 window, 0 full screen
    kSettingScale,     // arg: -1 or +1
    kSettingSound,     // arg: -10 or +10
    kSettingMusic,     // arg: -10 or +10
    kSettingLevel,     // arg: 0-2
    kSettingRelay,     // text field
    kSaveSettings,
    kGuidePage,       // arg: -1 or +1
    kPracticeHole,    // arg: -1 or +1
    kPracticeCourse,  // arg: index in the course list
    kStartPractice,
    kHistoryRound,  // arg: index in the history
    kResultsDone,
};

enum class MatchToggle { kNear, kLongest, kConcede, kTeam, kFree, kObservers, kObserverChat };

struct WidgetId {
    Action action = Action::kNone;
    int arg = 0;
    bool operator==(const WidgetId&) const = default;
};

// What the player is told in the message line: a text of the table with its details filled in.
struct Message {
    Text text = Text::kNone;
    std::vector<std::string> details;  // UTF-8, for the {1}, {2}... of the text
    bool error = false;
};

// A match the front end has started, as its lobby reports it.
struct MatchRun {
    bool active = false;
    bool hosted = false;
    bool joining = false;
    bool practice = false;
    bool cancelled = false;     // the player called it off: no error to tell
    bool windowClosed = false;  // the menu's window is away while the game plays
    int port = 0;
    std::string code;
    std::vector<std::string> joined;     // remote players seated so far (UTF-8)
    std::vector<std::string> remote;     // the remote players the match waits for (UTF-8)
    std::vector<std::string> addresses;  // where friends reach this machine
    int portMapped = -1;                 // the home router opened the port: 1, refused: 0, not asked: -1
    bool started = false;                // the clients run
    RoundRecord round;                   // filled in from the reports as they come
};

struct JoinChoice {
    std::string address;  // "HOST[:PORT]" or a pasted "HOST:PORT CODE"
    std::string code;
    bool watch = false;
};

struct MenuState {
    Screen screen = Screen::kMain;
    MenuSettings settings;               // as saved
    MenuSettings draft;                  // what the settings screen edits until it is saved
    MatchChoice match;                   // the New match screen's choices
    std::string dataDir;                 // the game data folder
    std::vector<std::string> extraArgs;  // options the menu was started with, passed on to every match
    std::vector<lobby::CourseSummary> courses;
    int previewHole = 1;  // the hole whose picture the New match screen shows
    int practiceCourse = 0;
    int practiceHole = 1;
    int guidePage = 0;
    JoinChoice join;
    WidgetId focus;         // the widget the keyboard works on (a text field takes typed text)
    WidgetId hover;         // the widget under the mouse
    std::string composing;  // what an input method is composing into the focused field (UTF-8)
    Message message;
    MatchRun run;
    std::vector<RoundRecord> history;  // newest last
    bool showingLastResult = false;    // the results screen shows run.round, else a past round
    size_t historyPick = 0;
    bool quit = false;
};

// The course of the game data the choice names, or nullptr.
const lobby::CourseSummary* ChosenCourse(const MenuState& state, int number);

}  // namespace menu
