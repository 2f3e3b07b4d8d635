// Ravelin: the lobby that ships with the game, for play on one machine or across machines.

#include <iostream>
#include <string>
#include <vector>

#include "brightlea_version.h"
#include "lobby/client_setup.h"
#include "lobby/course_list.h"
#include "lobby/join_session.h"
#include "lobby/lobby_session.h"
#include "lobby/menu/menu_main.h"
#include "lobby/ravelin_options.h"
#include "lobby/relay_session.h"
#include "lobby/seat_name.h"

int main(int argc, char** argv) {
    lobby::RavelinOptions options;
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!lobby::ParseRavelinOptions(args, options, error)) {
        std::cerr << "Ravelin: " << error << "\n(Ravelin --help explains the options)\n";
        return 2;
    }
    options.menu = options.menu || menu::OpensMenu(args);
    if (options.help) {
        std::cout << lobby::RavelinHelpText();
        return 0;
    }
    if (options.version) {
        std::cout << "Ravelin " << BRIGHTLEA_VERSION << "\n";
        return 0;
    }
    if (options.listCourses) {
        const std::filesystem::path data = lobby::GameDataDirectory(options);
        std::cout << lobby::FormatCourseList(lobby::ListCourses(data), data.string());
        return 0;
    }
    if (options.menu) {
        return menu::RunMenu(options);
    }
    if (options.relay) {
        return lobby::RunRelay(options);
    }
    // Names come in UTF-8; the clients read them in the code page of the match's language.
    options.match.language = lobby::MatchLanguage(lobby::GameDataDirectory(options), options.match.language);
    if (!lobby::TextsInCodePage(options, error)) {
        std::cerr << "Ravelin: " << error << "\n";
        return 2;
    }
    return lobby::IsJoining(options) ? lobby::RunJoin(options) : lobby::RunLobby(options);
}
