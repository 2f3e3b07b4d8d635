#include "game/shell/chat/hangul_composer.h"

#include <cstdint>

namespace shell {

namespace {

constexpr char32_t kFirstVowel = 0x314F;  // ㅏ; the vowels run to ㅣ in the order syllables use
constexpr char32_t kLastVowel = 0x3163;
constexpr char32_t kFirstSyllable = 0xAC00;

// The consonant letters from ㄱ (U+3131) to ㅎ (U+314E): their place among a syllable's initials
// and among its finals, -1 where a consonant cannot stand there.
struct Consonant {
    int initial;
    int final;
};
constexpr Consonant kConsonants[] = {
    {0, 1},   {1, 2},   {-1, 3},  {2, 4},   {-1, 5},  {-1, 6},  {3, 7},   {4, -1},  {5, 8},   {-1, 9},
    {-1, 10}, {-1, 11}, {-1, 12}, {-1, 13}, {-1, 14}, {-1, 15}, {6, 16},  {7, 17},  {8, -1},  {-1, 18},
    {9, 19},  {10, 20}, {11, 21}, {12, 22}, {13, -1}, {14, 23}, {15, 24}, {16, 25}, {17, 26}, {18, 27},
};
constexpr char32_t kFirstConsonant = 0x3131;

struct Pair {
    char32_t first, second, joined;
};
constexpr Pair kJoinedVowels[] = {
    {0x3157, 0x314F, 0x3158}, {0x3157, 0x3150, 0x3159}, {0x3157, 0x3163, 0x315A}, {0x315C, 0x3153, 0x315D},
    {0x315C, 0x3154, 0x315E}, {0x315C, 0x3163, 0x315F}, {0x3161, 0x3163, 0x3162}};
constexpr Pair kJoinedFinals[] = {
    {0x3131, 0x3145, 0x3133}, {0x3134, 0x3148, 0x3135}, {0x3134, 0x314E, 0x3136}, {0x3139, 0x3131, 0x313A},
    {0x3139, 0x3141, 0x313B}, {0x3139, 0x3142, 0x313C}, {0x3139, 0x3145, 0x313D}, {0x3139, 0x314C, 0x313E},
    {0x3139, 0x314D, 0x313F}, {0x3139, 0x314E, 0x3140}, {0x3142, 0x3145, 0x3144}};

bool IsVowel(char32_t c) {
    return c >= kFirstVowel && c <= kLastVowel;
}
bool IsConsonant(char32_t c) {
    return c >= kFirstConsonant && c < kFirstVowel;
}
int InitialOf(char32_t c) {
    return IsConsonant(c) ? kConsonants[c - kFirstConsonant].initial : -1;
}
int FinalOf(char32_t c) {
    return IsConsonant(c) ? kConsonants[c - kFirstConsonant].final : -1;
}

template <size_t N>
char32_t Joined(const Pair (&pairs)[N], char32_t first, char32_t second) {
    for (const Pair& p : pairs) {
        if (p.first == first && p.second == second) {
            return p.joined;
        }
    }
    return 0;
}

// A syllable under way: its initial, vowel and final (each 0 when missing), and the two letters a
// joined final was typed as.
struct Syllable {
    char32_t initial = 0, vowel = 0, final = 0;
    char32_t finalFirst = 0, finalSecond = 0;
};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Text(const Syllable& s) {
    std::string out;
    if (s.initial != 0 && s.vowel != 0) {
        const int fin = s.final != 0 ? FinalOf(s.final) : 0;
        AppendUtf8(out, kFirstSyllable +
                            (InitialOf(s.initial) * 21 + static_cast<int>(s.vowel - kFirstVowel)) * 28 + fin);
    } else if (s.initial != 0) {
        AppendUtf8(out, s.initial);
    } else if (s.vowel != 0) {
        AppendUtf8(out, s.vowel);
    }
    return out;
}

// Takes the letter into the syllable; what completes goes to done, and letters (the letters of
// the syllable still under way) is kept in step.
void Take(Syllable& s, std::vector<char32_t>& letters, char32_t c, std::string& done) {
    const auto startOver = [&](Syllable next, std::vector<char32_t> nextLetters) {
        done += Text(s);
        s = next;
        letters = std::move(nextLetters);
    };
    if (IsConsonant(c)) {
        if (s.initial != 0 && s.vowel != 0 && s.final == 0 && FinalOf(c) >= 0) {
            s.final = c;
            s.finalFirst = c;
        } else if (s.final != 0 && s.finalSecond == 0 && Joined(kJoinedFinals, s.final, c) != 0) {
            s.final = Joined(kJoinedFinals, s.final, c);
            s.finalSecond = c;
        } else if (s.initial == 0 && s.vowel == 0) {
            s.initial = c;
        } else {
            Syllable next;  // every consonant of the layout can begin a syllable
            next.initial = c;
            startOver(next, {});
        }
    } else if (IsVowel(c)) {
        if (s.final != 0) {
            // The final begins the next syllable: the second of two joined ones, or the one.
            const char32_t moving = s.finalSecond != 0 ? s.finalSecond : s.finalFirst;
            Syllable kept = s;
            kept.final = s.finalSecond != 0 ? s.finalFirst : 0;
            kept.finalFirst = kept.final;
            kept.finalSecond = 0;
            s = kept;
            Syllable next;
            next.initial = moving;
            next.vowel = c;
            startOver(next, {moving});
        } else if (s.vowel != 0 && Joined(kJoinedVowels, s.vowel, c) != 0) {
            s.vowel = Joined(kJoinedVowels, s.vowel, c);
        } else if (s.vowel == 0) {
            s.vowel = c;
        } else {
            Syllable next;
            next.vowel = c;
            startOver(next, {});
        }
    } else {
        return;
    }
    letters.push_back(c);
}

Syllable Replay(const std::vector<char32_t>& letters) {
    Syllable s;
    std::vector<char32_t> kept;
    std::string unused;
    for (const char32_t c : letters) {
        Take(s, kept, c, unused);
    }
    return s;
}

}  // namespace

char32_t HangulLetterOfKey(char key) {
    static constexpr char32_t kLower[26] = {0x3141, 0x3160, 0x314A, 0x3147, 0x3137, 0x3139, 0x314E,
                                            0x3157, 0x3151, 0x3153, 0x314F, 0x3163, 0x3161, 0x315C,
                                            0x3150, 0x3154, 0x3142, 0x3131, 0x3134, 0x3145, 0x3155,
                                            0x314D, 0x3148, 0x314C, 0x315B, 0x314B};
    if (key >= 'a' && key <= 'z') {
        return kLower[key - 'a'];
    }
    switch (key) {  // the shifted keys of the doubled consonants and the two vowels with a stroke more
        case 'Q':
            return 0x3143;
        case 'W':
            return 0x3149;
        case 'E':
            return 0x3138;
        case 'R':
            return 0x3132;
        case 'T':
            return 0x3146;
        case 'O':
            return 0x3152;
        case 'P':
            return 0x3156;
        default:
            return key >= 'A' && key <= 'Z' ? kLower[key - 'A'] : 0;
    }
}

std::string ComposeHangul(HangulComposer& composer, char32_t letter) {
    Syllable s = Replay(composer.letters);
    std::string done;
    Take(s, composer.letters, letter, done);
    return done;
}

std::string HangulComposition(const HangulComposer& composer) {
    return Text(Replay(composer.letters));
}

std::string FinishHangul(HangulComposer& composer) {
    std::string text = HangulComposition(composer);
    composer.letters.clear();
    return text;
}

bool EraseHangulLetter(HangulComposer& composer) {
    if (composer.letters.empty()) {
        return false;
    }
    composer.letters.pop_back();
    return true;
}

}  // namespace shell
