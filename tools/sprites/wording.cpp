#include "tools/sprites/wording.h"

#include <nlohmann/json.hpp>

#include "tools/toolkit/output_file.h"

namespace sprites {

std::string Wording::Word(const std::string& english) const {
    const auto found = words.find(english);
    return found == words.end() ? english : found->second;
}

std::string Wording::Folder(const std::string& imageDir) const {
    return English() ? imageDir : imageDir + "/" + language;
}

bool LoadWordings(const std::string& wordsPath, const std::string& guidesPath, std::vector<Wording>& out,
                  std::string& error) {
    std::string wordsText;
    std::string guidesText;
    if (!tools::ReadTextFile(wordsPath, wordsText, error) ||
        !tools::ReadTextFile(guidesPath, guidesText, error)) {
        return false;
    }
    const nlohmann::json words = nlohmann::json::parse(wordsText, nullptr, false);
    const nlohmann::json guides = nlohmann::json::parse(guidesText, nullptr, false);
    if (words.is_discarded() || !words.contains("words") || !words.at("words").is_object()) {
        error = wordsPath + ": not a word file";
        return false;
    }
    if (guides.is_discarded() || !guides.contains("fonts")) {
        error = guidesPath + ": no fonts";
        return false;
    }
    out.clear();
    out.push_back({"ENG", guides.at("fonts").value("ENG", "Liberation Sans"), {}});
    for (const auto& [english, byLanguage] : words.at("words").items()) {
        if (!byLanguage.is_object()) {
            error = wordsPath + ": \"" + english + "\" needs its words by language";
            return false;
        }
        for (const auto& [language, word] : byLanguage.items()) {
            if (!word.is_string() || language == "ENG") {
                error =
                    wordsPath + ": \"" + english + "\" in " + language + " is not a word of another language";
                return false;
            }
            auto wording = out.begin() + 1;
            while (wording != out.end() && wording->language != language) {
                ++wording;
            }
            if (wording == out.end()) {
                out.push_back({language, guides.at("fonts").value(language, "Liberation Sans"), {}});
                wording = out.end() - 1;
            }
            wording->words[english] = word.get<std::string>();
        }
    }
    return true;
}

double LabelWidth(const std::string& text, double size) {
    double width = 0.0;
    for (const unsigned char c : text) {
        if (c < 0x80) {
            width += 0.72 * size;
        } else if ((c & 0xC0) != 0x80) {  // the first byte of a character of several
            width += size;
        }
    }
    return width;
}

}  // namespace sprites
