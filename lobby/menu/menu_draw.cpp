#include "lobby/menu/menu_draw.h"

#include <algorithm>
#include <cstdio>

#include "game/present/draw_primitives.h"
#include "game/present/text.h"
#include "game/shell/launch/language.h"
#include "platform/code_page.h"

namespace menu {

namespace {

constexpr uint32_t kBackdropFill = 0x2E6A3C;
constexpr uint32_t kPanelFrame = 0x8FA878;
constexpr uint32_t kButtonFill = 0x24553A;
constexpr uint32_t kButtonHover = 0x327A4E;
constexpr uint32_t kButtonFrame = 0xC8B878;
constexpr uint32_t kFocusFrame = 0xFFE070;
constexpr uint32_t kChosenFill = 0xD9B948;
constexpr uint32_t kDisabledFill = 0x3C443E;
constexpr uint32_t kFieldFill = 0xF4F1E6;
constexpr uint32_t kFieldLocked = 0xC9C7BC;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kDarkText = 0x141414;
constexpr uint32_t kGreyText = 0x9AA39C;
constexpr uint32_t kHeadingText = 0xFFE9A8;
constexpr uint32_t kNoteText = 0xDCDCCC;
constexpr uint32_t kErrorText = 0xFF7A66;
constexpr uint32_t kCaret = 0x1E5AC8;

// The face sizes of each kind of widget's text.
struct TextStyle {
    int width;
    int height;
    bool bold;
};

TextStyle StyleOf(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::kHeading:
            return {10, 22, true};
        case WidgetKind::kNote:
            return {6, 13, false};
        case WidgetKind::kField:
            return {7, 15, false};
        default:
            return {7, 15, true};
    }
}

const char* FaceOf(const std::string& language) {
    const char* face = shell::HudFaceForLanguage(language.c_str());
    return face != nullptr ? face : "Arial";
}

// The width text may take in a rectangle: small cells (a scoreboard's) keep less margin.
int TextRoom(const platform::SurfaceRect& r) {
    const int width = r.right - r.left;
    return width - (width < 40 ? 2 : 8);
}

struct Painter {
    platform::DrawSurface& picture;
    const MenuState& state;
    platform::CodePage codePage = platform::CodePage::Western1252;
    const char* face = "Arial";
};

present::TextFont FontOf(const char* face, platform::CodePage codePage, TextStyle style) {
    present::TextFont font;
    present::SetTextFont(font, face, style.width, style.height, style.bold);
    font.codePage = codePage;
    return font;
}

// The text in the drawing code page, cut with ".." to fit maxWidth.
std::string Fitted(const present::TextFont& font, platform::CodePage codePage, const std::string& utf8,
                   int maxWidth) {
    std::string bytes = platform::Utf8ToCodePageDropping(utf8, codePage);
    if (present::TextWidth(font, bytes.c_str()) <= maxWidth) {
        return bytes;
    }
    std::string cut = bytes;
    while (!cut.empty() && present::TextWidth(font, (cut + "..").c_str()) > maxWidth) {
        // Two-byte characters go whole: their lead byte is 0x80 or more.
        const bool doubleByte = codePage != platform::CodePage::Western1252;
        size_t at = 0;
        size_t last = 0;
        while (at < cut.size()) {
            last = at;
            at += doubleByte && static_cast<unsigned char>(cut[at]) >= 0x80 ? 2 : 1;
        }
        cut.resize(last);
    }
    return cut + "..";
}

void DrawText(const Painter& p, const platform::SurfaceRect& r, const std::string& utf8, uint32_t colour,
              TextStyle style, int align) {
    const present::TextFont font = FontOf(p.face, p.codePage, style);
    const std::string bytes = Fitted(font, p.codePage, utf8, TextRoom(r));
    const int y = r.top + (r.bottom - r.top - style.height) / 2;
    if (align == 1) {
        present::DrawTextAt(font, p.picture, (r.left + r.right) / 2, y, colour, bytes.c_str(),
                            present::kAlignCenter);
    } else if (align == 2) {
        present::DrawTextAt(font, p.picture, r.right - 4, y, colour, bytes.c_str(), present::kAlignRight);
    } else {
        present::DrawTextAt(font, p.picture, r.left + 4, y, colour, bytes.c_str(), present::kAlignLeft);
    }
}

void Panel(const Painter& p, const platform::SurfaceRect& r) {
    present::DarkenRect(p.picture, r);
    present::DarkenRect(p.picture, r);
    present::DrawFrame(p.picture, {r.left, r.top, r.right - 1, r.bottom - 1}, kPanelFrame);
}

void Box(const Painter& p, const Widget& w, uint32_t fill, uint32_t frame, bool focused) {
    const platform::SurfaceRect& r = w.rect;
    present::FillRect(p.picture, r, fill);
    present::DrawFrame(p.picture, {r.left, r.top, r.right - 1, r.bottom - 1}, focused ? kFocusFrame : frame);
    if (focused) {
        present::DrawFrame(p.picture, {r.left + 1, r.top + 1, r.right - 2, r.bottom - 2}, kFocusFrame);
    }
}

void ButtonLike(const Painter& p, const Widget& w) {
    const bool hover = w.enabled && p.state.hover == w.id;
    const bool focused = w.enabled && p.state.focus == w.id;
    uint32_t fill = hover ? kButtonHover : kButtonFill;
    uint32_t text = kWhite;
    if (!w.enabled) {
        fill = kDisabledFill;
        text = kGreyText;
    } else if (w.on) {
        fill = kChosenFill;
        text = kDarkText;
    }
    Box(p, w, fill, kButtonFrame, focused);
    DrawText(p, w.rect, w.text, text, StyleOf(w.kind), w.align);
}

void Field(const Painter& p, const Widget& w) {
    const bool focused = w.enabled && p.state.focus == w.id;
    Box(p, w, w.enabled ? kFieldFill : kFieldLocked, kButtonFrame, focused);
    const std::string shown = w.text + (focused ? p.state.composing : std::string());
    DrawText(p, w.rect, shown, kDarkText, StyleOf(w.kind), 0);
    if (focused) {
        const present::TextFont font = FontOf(p.face, p.codePage, StyleOf(w.kind));
        const std::string bytes = Fitted(font, p.codePage, shown, TextRoom(w.rect));
        const int x = std::min(w.rect.left + 5 + present::TextWidth(font, bytes.c_str()), w.rect.right - 3);
        present::FillRect(p.picture, {x, w.rect.top + 5, x + 2, w.rect.bottom - 5}, kCaret);
    }
}

// A picture of the game data (or one frame of a sheet of them) in the middle of the widget; a
// framed box holds a hole's plan.
void Picture(const Painter& p, MenuArt& art, const Widget& w) {
    auto found = art.pictures.find(w.picture);
    if (found == art.pictures.end()) {
        present::FniImage image;
        present::LoadFni(image, (art.dataDir + "/" + w.picture).c_str(), false);
        found = art.pictures.emplace(w.picture, std::move(image)).first;
    }
    const platform::SurfaceRect& r = w.rect;
    if (w.on) {
        present::FillRect(p.picture, r, kBackdropFill);
    }
    const present::FniImage& image = found->second;
    const platform::SurfaceRect& f = w.pictureFrame;
    const bool whole = f.right <= f.left || f.bottom <= f.top;
    const int width = whole ? image.width : f.right - f.left;
    const int height = whole ? image.height : f.bottom - f.top;
    if (image.width > 0) {
        // A frame's corner lands at the place given.
        present::DrawFni(p.picture, image, r.left + (r.right - r.left - width) / 2,
                         r.top + (r.bottom - r.top - height) / 2, whole ? nullptr : &f);
    }
    if (w.on) {
        present::DrawFrame(p.picture, {r.left, r.top, r.right - 1, r.bottom - 1}, kButtonFrame);
    }
}

}  // namespace

bool TextFits(const Widget& w, const std::string& menuLanguage) {
    const std::string& language = w.textLanguage.empty() ? menuLanguage : w.textLanguage;
    const platform::CodePage codePage = present::TextCodePageForLanguage(language.c_str());
    const present::TextFont font = FontOf(FaceOf(language), codePage, StyleOf(w.kind));
    const std::string bytes = platform::Utf8ToCodePageDropping(w.text, codePage);
    return present::TextWidth(font, bytes.c_str()) <= TextRoom(w.rect);
}

void LoadMenuArt(MenuArt& art, const std::string& dataDir) {
    art.dataDir = dataDir;
    present::LoadFni(art.backdrop, (dataDir + "/Image/MenuBack.fni").c_str(), false);
    present::LoadFni(art.cursor, (dataDir + "/Image/Mouse00.fni").c_str(), false);
}

void FreeMenuArt(MenuArt& art) {
    present::FreeFni(art.backdrop);
    present::FreeFni(art.cursor);
    for (auto& [key, image] : art.pictures) {
        present::FreeFni(image);
    }
    art.pictures.clear();
}

void DrawMenu(platform::DrawSurface& picture, MenuArt& art, const MenuState& state,
              const std::vector<Widget>& widgets, int mouseX, int mouseY) {
    auto painterFor = [&](const std::string& language) {
        Painter p{picture, state};
        p.codePage = present::TextCodePageForLanguage(language.c_str());
        p.face = FaceOf(language);
        return p;
    };
    const Painter menuPainter = painterFor(state.settings.language);
    present::FillSurface(picture, kBackdropFill);
    if (art.backdrop.width > 0) {
        present::DrawFni(picture, art.backdrop, 0, 0, nullptr);
    }
    for (const Widget& w : widgets) {
        const Painter p = w.textLanguage.empty() ? menuPainter : painterFor(w.textLanguage);
        switch (w.kind) {
            case WidgetKind::kPanel:
                Panel(p, w.rect);
                break;
            case WidgetKind::kHeading:
                DrawText(p, w.rect, w.text, kHeadingText, StyleOf(w.kind), 0);
                break;
            case WidgetKind::kLabel:
                DrawText(p, w.rect, w.text, w.on ? kHeadingText : kWhite, StyleOf(w.kind),
                         w.align);  // on: the player's own
                break;
            case WidgetKind::kNote:
                DrawText(p, w.rect, w.text, w.error ? kErrorText : kNoteText, StyleOf(w.kind), w.align);
                break;
            case WidgetKind::kButton:
            case WidgetKind::kChoice:
                ButtonLike(p, w);
                break;
            case WidgetKind::kField:
                Field(p, w);
                break;
            case WidgetKind::kPicture:
                Picture(p, art, w);
                break;
        }
    }
    if (art.cursor.width > 0) {
        present::DrawFni(picture, art.cursor, mouseX, mouseY, nullptr);
    }
}

}  // namespace menu
