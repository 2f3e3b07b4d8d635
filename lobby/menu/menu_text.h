#pragma once
// Every text of the menus in the three languages of the game (UTF-8 here; drawn in the language's
// code page). Texts may hold {1}, {2}... for details filled in when they are shown.

#include <string>
#include <vector>

namespace menu {

enum class Language { kEnglish, kKorean, kJapanese };
inline constexpr const char* kLanguageCodes[] = {"ENG", "KOR", "JPN"};

// The language of a code such as "KOR"; English for anything else.
Language LanguageOf(const std::string& code);

enum class Text {
    kNone,
    // Main screen
    kPlayNow,
    kNewMatch,
    kJoinMatch,
    kPractice,
    kHowToPlay,
    kPastRounds,
    kSettings,
    kQuit,
    kPlayNowSummary,  // {1} course, {2} holes, {3} mode
    kBack,
    kStartMatch,
    // New match
    kCourse,
    kCourseFacts,  // {1} holes, {2} par, {3} yards
    kHoleNumber,   // {1}
    kHoleFacts,    // {1} par, {2} yards
    kHoles,
    kPar,
    kHolesAll,
    kHolesFront,
    kHolesBack,
    kHolesRange,
    kHolesFromTo,  // {1} first, {2} last
    kFrom,
    kTo,
    kMode,
    kModeStroke,
    kModeSkins,
    kModeVegas,
    kDifficulty,
    kLevelExpert,
    kLevelIntermediate,
    kLevelBeginner,
    kSeats,
    kSeatOpen,
    kSeatMe,
    kSeatComputer,
    kSeatFriend,
    kRookie,
    kAmateur,
    kPro,
    kStake,  // {1}
    kOptions,
    kNearPin,
    kLongestDrive,
    kConcede,
    kTeamPlay,
    kFreeGame,
    kObservers,
    kObserverChat,
    kBettingNote,
    kHostedNote,
    // Names
    kNameEmpty,
    kNameTooLong,
    kNameQuote,
    kNameLetters,
    kNameTwice,
    // Playing and errors
    kMatchRunning,
    kStopMatch,
    kNoGameData,     // {1} folder
    kNoCourses,      // {1} folder
    kCourseMissing,  // {1} course number
    kMatchFailed,    // {1} the lobby's last words
    kClientFailed,
    kHostUnreachable,  // {1}
    kWrongCode,
    kAlreadyStarted,
    kLinkLost,
    kBadAddress,
    kCodeMissing,
    kCannotStart,  // {1}
    // Waiting room
    kWaitingRoom,
    kTellFriends,
    kAddressLine,  // {1} addresses, {2} port
    kCodeLine,     // {1}
    kSeatWaiting,  // {1} name
    kSeatJoined,   // {1} name
    kPortMapped,
    kPortNotMapped,  // {1} port
    kStartNow,
    kCancel,
    // Join
    kJoinTitle,
    kHostAddress,
    kJoinCode,
    kPasteHint,
    kJoinAsPlayer,
    kJoinAsWatcher,
    kJoinNow,
    kJoiningAs,  // {1} name
    // Results and history
    kResults,
    kTotal,
    kBalls,
    kDone,
    kNoResult,
    kPlayer,
    kNoRounds,
    kBestRound,  // {1} course, {2} score, {3} date
    kRoundLine,  // {1} date, {2} course, {3} score
    kWatched,
    // Settings
    kYourName,
    kLanguage,
    kDisplay,
    kWindow,
    kFullScreen,
    kScale,  // {1}
    kScaleFit,
    kSoundVolume,  // {1}
    kMusicVolume,  // {1}
    kDefaultLevel,
    kRelay,
    kSave,
    kSaved,
    kSettingsDamaged,
    kSettingsOtherVersion,
    kSettingsNotSaved,
    kFirstStart,
    // How to play and practice
    kGuidePage,  // {1} page, {2} pages
    kNext,
    kPrevious,
    kPracticeTitle,
    kPracticeIntro,
    kPlayHole,
    kCount
};

// The text in the language, with {1}, {2}... replaced by the details.
std::string Say(Language language, Text text, const std::vector<std::string>& details = {});

}  // namespace menu
