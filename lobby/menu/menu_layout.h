#pragma once
// Each screen as a list of widgets made from the state alone: where each sits in the 800 x 600
// picture, what it says and how it looks. Drawing, clicks and the keyboard all read this one list,
// so what is drawn is what is pressed.

#include <string>
#include <vector>

#include "lobby/menu/menu_state.h"
#include "platform/draw_surface.h"

namespace menu {

inline constexpr int kPictureWidth = 800;
inline constexpr int kPictureHeight = 600;

enum class WidgetKind {
    kPanel,    // a darkened box behind a group
    kHeading,  // a screen's title
    kLabel,    // text
    kNote,     // small text; error notes are red
    kButton,   // pressed to act
    kChoice,   // one of a group; `on` marks the chosen one
    kField,    // a text field; takes typed text while it has the focus
    kPicture,  // a picture of the game data
};

struct Widget {
    WidgetKind kind = WidgetKind::kLabel;
    WidgetId id;  // kNone: not pressable
    platform::SurfaceRect rect{};
    std::string text;  // UTF-8
    bool on = false;
    bool enabled = true;
    bool error = false;                    // a note telling what is wrong
    std::string picture;                   // kPicture: its path in the game data (`on`: framed on a box)
    platform::SurfaceRect pictureFrame{};  // the part of a sheet of pictures shown; empty: all
    int align = 0;                         // 0 left, 1 centre, 2 right
    std::string textLanguage;  // the text is in this language (a language's own name); empty: the menus'
};

std::vector<Widget> LayoutScreen(const MenuState& state);

// The path of a hole's plan in the game data.
std::string HolePicturePath(int course, int hole);
// A picture of the game data centred in rect (a frame of a sheet when frame is not empty).
Widget PictureWidget(platform::SurfaceRect rect, std::string path, platform::SurfaceRect frame = {},
                     bool boxed = false);

// A hole of the course (1-based, cut to the course) with its plan at (left, top), its number, par
// and length beside it, and the buttons (step -1 and +1) to the holes before and after it.
void LayoutHolePicker(Language language, const lobby::CourseSummary& course, int hole, Action step, int left,
                      int top, std::vector<Widget>& out);

// The pressable widget at (x, y), or nullptr. The answer points into widgets, so a layout made
// on the spot (a temporary) is refused: it would be gone before the answer is read.
const Widget* WidgetAt(const std::vector<Widget>& widgets, int x, int y);
const Widget* WidgetAt(std::vector<Widget>&& widgets, int x, int y) = delete;
bool Pressable(const Widget& w);

// The widgets of each screen (menu_layout_*.cpp), appended to out.
void LayoutMain(const MenuState& state, std::vector<Widget>& out);
void LayoutNewMatch(const MenuState& state, std::vector<Widget>& out);
void LayoutPlaying(const MenuState& state, std::vector<Widget>& out);
void LayoutJoin(const MenuState& state, std::vector<Widget>& out);
void LayoutWaiting(const MenuState& state, std::vector<Widget>& out);
void LayoutHowTo(const MenuState& state, std::vector<Widget>& out);
void LayoutPractice(const MenuState& state, std::vector<Widget>& out);
void LayoutSettings(const MenuState& state, std::vector<Widget>& out);
void LayoutResults(const MenuState& state, std::vector<Widget>& out);
void LayoutHistory(const MenuState& state, std::vector<Widget>& out);

// Helpers the screens share.
Widget Button(WidgetId id, platform::SurfaceRect rect, std::string text, bool enabled = true);
Widget Choice(WidgetId id, platform::SurfaceRect rect, std::string text, bool on, bool enabled = true);
Widget Label(platform::SurfaceRect rect, std::string text, WidgetKind kind = WidgetKind::kLabel,
             int align = 0);
// The message line at the bottom of every screen, when there is a message.
void LayoutMessage(const MenuState& state, std::vector<Widget>& out);
// The full-screen panel and heading of every screen but the main one.
void LayoutFrame(const MenuState& state, Text heading, std::vector<Widget>& out);
Language LanguageOfState(const MenuState& state);

// The texts that name the choices.
Text ModeText(GameMode mode);
Text LevelText(int level);
Text SeatKindText(SeatKind kind);
Text ComputerLevelText(ComputerLevel level);
Text NameProblemText(NameProblem problem);
// "holes 3-7", or "Hole 3" for one.
std::string HolesText(Language language, int first, int last);

}  // namespace menu
