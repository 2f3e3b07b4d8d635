// Korean typed on a Latin keyboard in Hangul mode: the two-set layout's letters join into syllables
// as a Korean input method joins them, and backspace takes back the last letter.
#include "game/shell/chat/hangul_composer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Types the keys; returns everything completed followed by the syllable still being composed.
std::string Typed(const char* keys, shell::HangulComposer& composer) {
    std::string done;
    for (const char* k = keys; *k != '\0'; ++k) {
        done += shell::ComposeHangul(composer, shell::HangulLetterOfKey(*k));
    }
    return done + "|" + shell::HangulComposition(composer);
}

std::string Typed(const char* keys) {
    shell::HangulComposer composer;
    return Typed(keys, composer);
}

TEST(HangulComposer, LettersJoinIntoSyllablesAsTheyAreTyped) {
    EXPECT_EQ(Typed("rkskek"), "가나|다");
    EXPECT_EQ(Typed("dkssudgktpdy"), "안녕하세|요");  // a final moves on when a vowel follows
    EXPECT_EQ(Typed("gksrmf"), "한|글");
    EXPECT_EQ(Typed("rhkdwn"), "광|주");  // ㅗ and ㅏ join into one vowel
    EXPECT_EQ(Typed("dlfrdj"), "읽|어");  // two finals join; the second moves on
    EXPECT_EQ(Typed("dlfr"), "|읽");
    EXPECT_EQ(Typed("Rkc"), "|깣");   // shift gives the doubled consonant
    EXPECT_EQ(Typed("rr"), "ㄱ|ㄱ");  // consonants without a vowel stand alone
    EXPECT_EQ(Typed("kk"), "ㅏ|ㅏ");
    EXPECT_EQ(Typed("Ekz"), "|땈");
    EXPECT_EQ(Typed("kE"), "ㅏ|ㄸ");
    EXPECT_EQ(Typed("rkE"), "가|ㄸ");  // ㄸ ends no syllable
}

TEST(HangulComposer, BackspaceTakesBackTheLastLetterAndFinishingCommits) {
    shell::HangulComposer composer;
    EXPECT_EQ(Typed("gks", composer), "|한");
    EXPECT_TRUE(shell::EraseHangulLetter(composer));
    EXPECT_EQ(shell::HangulComposition(composer), "하");
    EXPECT_TRUE(shell::EraseHangulLetter(composer));
    EXPECT_TRUE(shell::EraseHangulLetter(composer));
    EXPECT_EQ(shell::HangulComposition(composer), "");
    EXPECT_FALSE(shell::EraseHangulLetter(composer));
    EXPECT_EQ(Typed("dkswj", composer), "안|저");
    EXPECT_EQ(shell::FinishHangul(composer), "저");
    EXPECT_EQ(shell::HangulComposition(composer), "");
    EXPECT_EQ(shell::HangulLetterOfKey('1'), 0u);
    EXPECT_EQ(shell::HangulLetterOfKey(' '), 0u);
}

}  // namespace
