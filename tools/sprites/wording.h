#pragma once
// The words the HUD's pictures carry in one language, and the face they are drawn in: English
// pictures go to the image folder, every other language's worded pictures to its own folder there,
// where the game looks for them first.

#include <map>
#include <string>
#include <vector>

namespace sprites {

struct Wording {
    std::string language = "ENG";
    std::string family = "Liberation Sans";
    std::map<std::string, std::string> words;  // English word -> this language's

    bool English() const { return language == "ENG"; }
    // The word in this language; English, and words the file does not give, stay as they are.
    std::string Word(const std::string& english) const;
    // Where this language's worded pictures go under the image folder.
    std::string Folder(const std::string& imageDir) const;
};

// English first, then every language the word file names, with the guides' faces.
bool LoadWordings(const std::string& wordsPath, const std::string& guidesPath, std::vector<Wording>& out,
                  std::string& error);

// Width of a bold label of that font size, roughly: capitals and digits are about 0.72 of the size
// wide, a Hangul or kana/kanji character the whole size. The text is UTF-8.
double LabelWidth(const std::string& text, double size);

}  // namespace sprites
