// How to play (illustrated pages) and Practice (any hole of either course, played alone without a
// score kept).

#include <algorithm>

#include "lobby/menu/guide_text.h"
#include "lobby/menu/menu_layout.h"

namespace menu {

void LayoutHowTo(const MenuState& state, std::vector<Widget>& out) {
    const Language lang = LanguageOfState(state);
    const int page = std::clamp(state.guidePage, 0, GuidePageCount() - 1);
    LayoutFrame(state, Text::kHowToPlay, out);
    out.push_back(Label({24, 52, 776, 76}, GuideTitle(lang, page)));
    const std::vector<GuidePicture> pictures = GuidePictures(page);
    const int slot = 752 / std::max(1, static_cast<int>(pictures.size()));
    out.push_back(Label({24, 84, 776, 236}, "", WidgetKind::kPanel));
    for (size_t i = 0; i < pictures.size(); ++i) {
        const int left = 24 + static_cast<int>(i) * slot;
        out.push_back(PictureWidget({left, 88, left + slot, 232}, pictures[i].path, pictures[i].frame));
    }
    int y = 252;
    for (const std::string& line : GuideLines(lang, page)) {
        out.push_back(Label({24, y, 776, y + 24}, line));
        y += 28;
    }
    out.push_back(
        Label({300, 500, 500, 520},
              Say(lang, Text::kGuidePage, {std::to_string(page + 1), std::to_string(GuidePageCount())}),
              WidgetKind::kNote, 1));
    out.push_back(Button({Action::kBack, 0}, {24, 536, 184, 568}, Say(lang, Text::kBack)));
    out.push_back(
        Button({Action::kGuidePage, -1}, {420, 536, 590, 568}, Say(lang, Text::kPrevious), page > 0));
    out.push_back(Button({Action::kGuidePage, +1}, {606, 536, 776, 568}, Say(lang, Text::kNext),
                         page + 1 < GuidePageCount()));
}

void LayoutPractice(const MenuState& state, std::vector<Widget>& out) {
    const Language lang = LanguageOfState(state);
    LayoutFrame(state, Text::kPracticeTitle, out);
    out.push_back(Label({24, 52, 776, 70}, Say(lang, Text::kPracticeIntro), WidgetKind::kNote));
    int x = 24;
    for (size_t i = 0; i < state.courses.size() && i < 3; ++i) {
        out.push_back(Choice({Action::kPracticeCourse, static_cast<int>(i)}, {x, 80, x + 240, 112},
                             state.courses[i].name, static_cast<int>(i) == state.practiceCourse));
        x += 250;
    }
    if (state.practiceCourse < 0 || static_cast<size_t>(state.practiceCourse) >= state.courses.size()) {
        return;
    }
    const lobby::CourseSummary& course = state.courses[static_cast<size_t>(state.practiceCourse)];
    if (course.holeList.empty()) {
        return;
    }
    LayoutHolePicker(lang, course, state.practiceHole, Action::kPracticeHole, 24, 126, out);
    out.push_back(Button({Action::kBack, 0}, {24, 536, 184, 568}, Say(lang, Text::kBack)));
    out.push_back(Button({Action::kStartPractice, 0}, {560, 536, 776, 568}, Say(lang, Text::kPlayHole)));
}

}  // namespace menu
