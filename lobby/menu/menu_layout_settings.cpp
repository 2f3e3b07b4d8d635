// The Settings screen: the player's name, the language, the window, the volumes, the difficulty a
// new match starts with and a relay. It edits a draft that Save keeps.

#include "lobby/menu/menu_layout.h"
#include "lobby/ravelin_options.h"

namespace menu {

namespace {

constexpr int kLabelLeft = 60;
constexpr int kLabelRight = 270;
constexpr int kControls = 280;

// Each language named in itself, drawn in its own letters.
constexpr const char* kLanguageNames[] = {"English", "한국어", "日本語"};

void Stepper(std::vector<Widget>& out, Action action, int step, int y, const std::string& text, bool down,
             bool up) {
    out.push_back(Button({action, -step}, {kControls, y, kControls + 34, y + 30}, "-", down));
    out.push_back(Label({kControls + 38, y, kControls + 258, y + 30}, text, WidgetKind::kLabel, 1));
    out.push_back(Button({action, step}, {kControls + 262, y, kControls + 296, y + 30}, "+", up));
}

}  // namespace

void LayoutSettings(const MenuState& state, std::vector<Widget>& out) {
    const Language lang = LanguageOfState(state);
    const MenuSettings& d = state.draft;
    LayoutFrame(state, Text::kSettings, out);

    int y = 70;
    out.push_back(Label({kLabelLeft, y, kLabelRight, y + 30}, Say(lang, Text::kYourName)));
    Widget name;
    name.kind = WidgetKind::kField;
    name.id = {Action::kSettingName, 0};
    name.rect = {kControls, y, kControls + 220, y + 30};
    name.text = d.name;
    out.push_back(name);
    if (const NameProblem problem = CheckName(d.name, d.language, lobby::kMaxPlayerName);
        problem != NameProblem::kNone) {
        Widget note =
            Label({kControls + 228, y, 776, y + 30}, Say(lang, NameProblemText(problem)), WidgetKind::kNote);
        note.error = true;
        out.push_back(note);
    }

    y += 50;
    out.push_back(Label({kLabelLeft, y, kLabelRight, y + 30}, Say(lang, Text::kLanguage)));
    for (int i = 0; i < 3; ++i) {
        Widget choice =
            Choice({Action::kSettingLanguage, i}, {kControls + i * 130, y, kControls + i * 130 + 124, y + 30},
                   kLanguageNames[i], d.language == kLanguageCodes[i]);
        choice.textLanguage = kLanguageCodes[i];
        out.push_back(choice);
    }

    y += 50;
    out.push_back(Label({kLabelLeft, y, kLabelRight, y + 30}, Say(lang, Text::kDisplay)));
    out.push_back(Choice({Action::kSettingWindowed, 1}, {kControls, y, kControls + 144, y + 30},
                         Say(lang, Text::kWindow), d.windowed));
    out.push_back(Choice({Action::kSettingWindowed, 0}, {kControls + 150, y, kControls + 294, y + 30},
                         Say(lang, Text::kFullScreen), !d.windowed));
    y += 40;
    Stepper(out, Action::kSettingScale, 1, y,
            d.scale == 0 ? Say(lang, Text::kScaleFit) : Say(lang, Text::kScale, {std::to_string(d.scale)}),
            d.scale > 0, d.scale < kMaxScale);

    y += 50;
    Stepper(out, Action::kSettingSound, 10, y, Say(lang, Text::kSoundVolume, {std::to_string(d.soundVolume)}),
            d.soundVolume > 0, d.soundVolume < 100);
    y += 40;
    Stepper(out, Action::kSettingMusic, 10, y, Say(lang, Text::kMusicVolume, {std::to_string(d.musicVolume)}),
            d.musicVolume > 0, d.musicVolume < 100);

    y += 50;
    out.push_back(Label({kLabelLeft, y, kLabelRight, y + 30}, Say(lang, Text::kDefaultLevel)));
    for (int level = 2; level >= 0; --level) {
        const int x = kControls + (2 - level) * 130;
        out.push_back(Choice({Action::kSettingLevel, level}, {x, y, x + 124, y + 30},
                             Say(lang, LevelText(level)), d.level == level));
    }

    y += 50;
    out.push_back(Label({kLabelLeft, y, kLabelRight, y + 30}, Say(lang, Text::kRelay)));
    Widget relay;
    relay.kind = WidgetKind::kField;
    relay.id = {Action::kSettingRelay, 0};
    relay.rect = {kControls, y, kControls + 386, y + 30};
    relay.text = d.via;
    out.push_back(relay);

    out.push_back(Button({Action::kBack, 0}, {60, 536, 240, 568}, Say(lang, Text::kBack)));
    out.push_back(Button({Action::kSaveSettings, 0}, {560, 536, 740, 568}, Say(lang, Text::kSave)));
}

}  // namespace menu
