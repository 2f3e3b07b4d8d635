#pragma once
// The front end as Ravelin runs it: when Ravelin is started without match options (from the
// desktop menu, play.sh or the Debian package's command), it opens the menu's window instead of
// starting a match at once.

#include <string>
#include <vector>

#include "lobby/ravelin_options.h"

namespace menu {

// True when the command line asks for the menu: --menu, or nothing but where the game data and
// the client are and how the window shows (--data, --client, --windowed).
bool OpensMenu(const std::vector<std::string>& args);

// The options of the menu's own command line that every match it starts takes over (--client,
// --time-scale, --capture, --autoplay).
std::vector<std::string> PassedOnOptions(const lobby::RavelinOptions& options);

// Runs the menu until the player quits; the process exit status.
int RunMenu(const lobby::RavelinOptions& options);

}  // namespace menu
