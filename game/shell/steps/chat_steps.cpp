#include "game/shell/steps/chat_steps.h"

#include <string>

#include "game/screens/chat_input_line.h"
#include "game/shell/chat/chat_display.h"
#include "game/shell/chat/chat_send.h"
#include "game/shell/client.h"
#include "game/shell/launch/language.h"
#include "game/shell/lobby/lobby_messages.h"
#include "platform/keys.h"
#include "platform/window.h"

namespace shell {

namespace {

bool IsMinimiseKey(int virtualKey) {
    return virtualKey == platform::kKeyLeftWindows || virtualKey == platform::kKeyRightWindows ||
           virtualKey == platform::kKeyApps;
}

void EditKey(Client& client, int virtualKey) {
    ChatInput& input = client.chat.input;
    const ChatInputLanguage language = InputLanguage(client);
    switch (virtualKey) {
        case platform::kKeyBack:
            DeleteBeforeCaret(input, language);
            break;
        case platform::kKeyDelete:
            DeleteAtCaret(input, language);
            break;
        case platform::kKeyLeft:
            MoveCaret(input, language, -1);
            break;
        case platform::kKeyRight:
            MoveCaret(input, language, 1);
            break;
        case platform::kKeyHome:
            MoveCaretToEnd(input, false);
            break;
        case platform::kKeyEnd:
            MoveCaretToEnd(input, true);
            break;
        case platform::kKeyEscape:
            ClearChatInput(input);
            break;
        default:
            break;
    }
}

// Shows the syllable being composed in Hangul mode as the input line's composition.
void ShowHangulComposition(Client& client) {
    SetComposition(client.chat.input, HangulComposition(client.chat.hangul).c_str(), 0);
}

// Ends the syllable being composed in Hangul mode: it joins the typed text.
void CommitHangul(Client& client) {
    const std::string syllable = FinishHangul(client.chat.hangul);
    if (!syllable.empty()) {
        InsertTypedText(client.chat.input, InputLanguage(client), syllable.c_str());
    }
}

// What a key does to a syllable being composed in Hangul mode: backspace takes back its last
// letter, keys that edit or send the line end it first, Escape drops it with the line. True when
// the key was used up.
bool HangulKey(Client& client, int virtualKey) {
    HangulComposer& hangul = client.chat.hangul;
    if (virtualKey == platform::kKeyHangul) {
        CommitHangul(client);
        hangul.hangulMode = !hangul.hangulMode;
        return true;
    }
    if (hangul.letters.empty()) {
        return false;
    }
    switch (virtualKey) {
        case platform::kKeyBack:
            EraseHangulLetter(hangul);
            ShowHangulComposition(client);
            return true;
        case platform::kKeyEscape:
            hangul.letters.clear();
            SetComposition(client.chat.input, "", 0);
            return false;
        case platform::kKeyReturn:
        case platform::kKeyDelete:
        case platform::kKeyLeft:
        case platform::kKeyRight:
        case platform::kKeyHome:
        case platform::kKeyEnd:
            CommitHangul(client);
            return false;
        default:
            return false;  // letters, shift and the rest leave the syllable as it is
    }
}

}  // namespace

void CreateChatInput(Client& client) {
    if (client.shell.gameWindow != nullptr) {
        platform::StartTextInput();
    }
}

void RearmChatInput(Client& client) {
    CreateChatInput(client);
}

void HandleChatKey(Client& client, int virtualKey, bool down) {
    if (virtualKey == platform::kKeyMenu) {
        client.chat.altDown = down;
        return;
    }
    if (!down) {
        return;
    }
    if (IsMinimiseKey(virtualKey)) {
        // The desktop's own keys put the game away, as they would any window; the key goes on.
        if (client.display.window != nullptr) {
            platform::MinimiseWindow(*client.display.window);
        }
    }
    if (client.chat.altDown && virtualKey == 'O') {
        SendCallLobby(client.lobby);
        return;
    }
    if (HangulKey(client, virtualKey)) {
        return;
    }
    if (!client.chat.input.composition.empty()) {
        return;  // the input method has these keys while it composes
    }
    if (virtualKey == platform::kKeyReturn) {
        SendTypedChat(client);
    } else if (virtualKey >= platform::kKeyF1 && virtualKey <= platform::kKeyF8) {
        SendQuickChatFromKey(client, virtualKey - platform::kKeyF1);
    } else if (virtualKey == platform::kKeyF11) {
        ReportChat(client);
    } else {
        EditKey(client, virtualKey);
    }
}

void HandleTypedText(Client& client, const char* utf8) {
    if (client.chat.altDown) {
        return;  // Alt with a key is a command, not text
    }
    HangulComposer& hangul = client.chat.hangul;
    const bool oneKey = utf8[0] != '\0' && utf8[1] == '\0';
    const char32_t letter = hangul.hangulMode && oneKey ? HangulLetterOfKey(utf8[0]) : 0;
    if (letter != 0) {
        const std::string done = ComposeHangul(hangul, letter);
        if (!done.empty()) {
            InsertTypedText(client.chat.input, InputLanguage(client), done.c_str());
        }
        ShowHangulComposition(client);
        return;
    }
    CommitHangul(client);
    InsertTypedText(client.chat.input, InputLanguage(client), utf8);
}

void HandleComposingText(Client& client, const char* utf8, int cursor) {
    if (utf8[0] == '\0' && !client.chat.hangul.letters.empty()) {
        return;  // nothing composed by the system: the Hangul mode's syllable stays
    }
    CommitHangul(client);  // an input method of the system composes from now on
    SetComposition(client.chat.input, utf8, cursor);
}

void ExpireChatLines(Client& client) {
    if (ExpireChatLines(client.chat.history, client.clock.NowMs())) {
        RequestFullRedraw(client);
    }
}

void ReleaseChatInput(Client& client) {
    if (client.shell.gameWindow != nullptr) {
        platform::StopTextInput();
    }
}

}  // namespace shell
