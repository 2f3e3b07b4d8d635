#pragma once
// What presses, keys and typed text do to the menu's state. Anything that needs the world outside
// (starting a match, saving the settings, leaving) comes back as a request for the menu's loop.

#include <string>
#include <vector>

#include "lobby/menu/menu_state.h"

namespace menu {

enum class RequestKind { kNone, kStartMatch, kStartPractice, kStopMatch, kStartHosted, kSaveSettings, kQuit };

struct MenuRequest {
    RequestKind kind = RequestKind::kNone;
    std::vector<std::string> args;  // kStartMatch: Ravelin's options
};

MenuRequest Press(MenuState& state, WidgetId id);

// Keys (codes of platform/keys.h): Tab and the arrows move the focus over the screen's widgets,
// Return and Space press the focused one, Escape goes back, Backspace edits the focused field.
MenuRequest PressKey(MenuState& state, int key, bool shift);
// Typed text (UTF-8) goes into the focused field; composing text is shown there until it is typed.
void TypeText(MenuState& state, const std::string& utf8);
void ComposeText(MenuState& state, const std::string& utf8);

// The text a widget edits, or nullptr when it is no text field.
std::string* FieldText(MenuState& state, WidgetId id);
bool FocusIsField(const MenuState& state);

// The options that start the match the New match screen (or Play now) describes; an empty list
// with the reason in the message when it cannot start.
std::vector<std::string> MatchOptions(MenuState& state, const MatchChoice& choice);

// The options that join the match the Join screen names; empty with the reason in the message when
// something is missing. A pasted "HOST:PORT CODE" in the address field gives both.
std::vector<std::string> JoinOptions(MenuState& state);

// Splits a pasted "HOST:PORT CODE" line; a line without a blank is only the address.
void SplitPastedAddress(const std::string& text, std::string& address, std::string& code);

}  // namespace menu
