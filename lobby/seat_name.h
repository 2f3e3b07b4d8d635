#pragma once
// Player and observer names are typed in UTF-8 (on Ravelin's command line, its standard input and
// in the menus) and travel between machines in UTF-8; the game reads them from "Start.ini" and
// from every lobby packet in the code page of the match's language. These are the rules a name
// must pass to be written there, and its conversion.

#include <cstddef>
#include <string>

namespace lobby {

struct RavelinOptions;

enum class NameProblem { kNone, kEmpty, kTooLong, kQuote, kLetters, kTwice };

// What is wrong with a name already in the code page: empty, a double quote or a control character
// (Start.ini quotes names and has no escape), or more than maxBytes bytes.
NameProblem NameBytesProblem(const std::string& bytes, size_t maxBytes);

// The UTF-8 name in the code page of language (CP1252 for one without its own): kLetters when one
// of its characters has no place in that code page, else as NameBytesProblem. bytes is set only
// when the name passes.
NameProblem SeatNameBytes(const std::string& utf8, const std::string& language, size_t maxBytes,
                          std::string& bytes);

// The problem in words for Ravelin's messages, e.g. `player name "Annabelle Lee" is longer than 12
// bytes`; language is named only for kLetters.
std::string NameProblemReason(NameProblem problem, const char* what, const std::string& name, size_t maxBytes,
                              const std::string& language);

// Turns the game and course names and every seat name of the command line (players, computer
// golfers, observers, remote players, the joiner's --name) from UTF-8 into the code page of
// options.match.language, which must be known. False with error set, and the options partly
// converted, when one cannot be written.
bool TextsInCodePage(RavelinOptions& options, std::string& error);

}  // namespace lobby
