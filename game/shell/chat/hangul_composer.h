#pragma once
// Typing Korean on a Latin keyboard, as the Korean input method's native (Hangul) mode does: the
// keys of the standard two-set layout give letters, which join into syllables as they are typed.
// Korean players start in this mode; the Hangul key switches between it and plain letters.

#include <string>
#include <vector>

namespace shell {

struct HangulComposer {
    bool hangulMode = false;
    std::vector<char32_t> letters;  // the letters of the syllable being composed, as typed
};

// The letter (compatibility jamo) the two-set layout puts on a Latin key, or 0 for other keys.
char32_t HangulLetterOfKey(char key);

// Takes one typed letter into the syllable being composed; returns what it completed (UTF-8,
// often empty).
std::string ComposeHangul(HangulComposer& composer, char32_t letter);
// The syllable being composed (UTF-8), or an empty text.
std::string HangulComposition(const HangulComposer& composer);
// Ends the composition; returns the syllable it held (UTF-8).
std::string FinishHangul(HangulComposer& composer);
// Takes the last letter typed out of the syllable; false when nothing was being composed.
bool EraseHangulLetter(HangulComposer& composer);

}  // namespace shell
