/*
 * Paints the set-up dialog in software onto the window surface with SDL fills and blits, drawing
 * text through SDL_ttf functions looked up at run time. The constructor starts SDL_ttf and opens a
 * sans face, and the destructor closes them in reverse order. Each call to paint reads the
 * dialog's current state and redraws everything from the background up. The open drop-down list is
 * drawn last so it lies over the controls beneath it, and then the surface is presented.
 */
#include "net/dialog/dialog_painter.h"

#include <algorithm>

#include "core/optional_library.h"
#include "graphics/font_lookup.h"
#include "net/dialog/setup_dialog.h"

namespace layout = dialog_layout;

namespace {

constexpr int fontPixels = 13;
// Colours are 0xRRGGBB values that fill and text split into red, green and blue bytes.
constexpr Uint32 face = 0xD4D0C8, window = 0xFFFFFF, ink = 0x000000, greyInk = 0x808080, shadow = 0x808080;
constexpr Uint32 highlight = 0x0A246A, highlightInk = 0xFFFFFF, focusLine = 0x000000;

// Lists the SDL_ttf functions once: the list declares the table's members and also looks each of
// them up.
#define VORN_SDL_TTF_FUNCTIONS(F) \
    F(TTF_CloseFont) F(TTF_Init) F(TTF_OpenFontIndex) F(TTF_Quit) F(TTF_RenderUTF8_Blended)

struct SdlTtfFunctions {
    VORN_SDL_TTF_FUNCTIONS(VORN_LIBRARY_FUNCTION)
};

// SDL_ttf, opened with the first dialog; null when it cannot be (the dialog's texts are then left out).
const SdlTtfFunctions* sdlTtf() {
    return openLibraries<SdlTtfFunctions>(
        {VORN_LIBRARIES_DIALOG},
        [](OptionalLibraries& library, SdlTtfFunctions& table) { VORN_SDL_TTF_FUNCTIONS(VORN_FIND_FUNCTION) });
}

}  // namespace

DialogPainter::DialogPainter(SDL_Window* window) : window_(window) {
    FontFaceFile file;
    // TTF_Quit runs in the destructor only when TTF_Init succeeded, and ttfStarted_ records that.
    if (!sdlTtf() || sdlTtf()->TTF_Init() != 0) return;
    ttfStarted_ = true;
    // When no Sans face is found, font_ stays null and text draws nothing.
    if (findFontFace("Sans", false, false, file))
        font_ = sdlTtf()->TTF_OpenFontIndex(file.path.c_str(), fontPixels, file.index);
}

DialogPainter::~DialogPainter() {
    if (font_) sdlTtf()->TTF_CloseFont(font_);
    if (ttfStarted_) sdlTtf()->TTF_Quit();
}

void DialogPainter::fill(SDL_Surface* surface, const SDL_Rect& rect, Uint32 rgb) {
    // Example: 0x123456 maps to red 0x12, green 0x34 and blue 0x56.
    SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, rgb >> 16, rgb >> 8 & 255, rgb & 255));
}

void DialogPainter::frame(SDL_Surface* surface, const SDL_Rect& rect, Uint32 rgb) {
    // Four one-pixel strips along the inside edges of rect, so a frame never reaches outside it.
    fill(surface, {rect.x, rect.y, rect.w, 1}, rgb);
    fill(surface, {rect.x, rect.y + rect.h - 1, rect.w, 1}, rgb);
    fill(surface, {rect.x, rect.y, 1, rect.h}, rgb);
    fill(surface, {rect.x + rect.w - 1, rect.y, 1, rect.h}, rgb);
}

void DialogPainter::text(SDL_Surface* surface, const SDL_Rect& rect, const std::string& text, Uint32 rgb, bool centred) {
    if (!font_ || text.empty()) return;
    SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    SDL_Surface* rendered = sdlTtf()->TTF_RenderUTF8_Blended(font_, text.c_str(), colour);
    if (!rendered) return;
    // The text is cut to the rect's width less 8 pixels and to its height. In a 280-pixel-wide
    // control, at most 272 pixels of text show.
    SDL_Rect source{0, 0, std::min(rendered->w, rect.w - 8), std::min(rendered->h, rect.h)};
    // Text is placed 4 pixels in from the left and centred vertically; centred moves it to the
    // horizontal middle.
    SDL_Rect target{rect.x + 4, rect.y + (rect.h - source.h) / 2, source.w, source.h};
    if (centred) target.x = rect.x + (rect.w - source.w) / 2;
    // The clip keeps the blit inside the control and is cleared afterwards so that later fills are
    // not clipped.
    SDL_SetClipRect(surface, &rect);
    SDL_BlitSurface(rendered, &source, surface, &target);
    SDL_SetClipRect(surface, nullptr);
    SDL_FreeSurface(rendered);
}

void DialogPainter::paint(const SetupDialog& dialog) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    fill(surface, {0, 0, surface->w, surface->h}, face);
    // The focus outline sits 2 pixels outside the control on every side.
    auto focused = [&](DialogControl control, const SDL_Rect& rect) {
        if (dialog.focus() == control) frame(surface, {rect.x - 2, rect.y - 2, rect.w + 4, rect.h + 4}, focusLine);
    };
    auto inkOf = [&](DialogControl control) { return dialog.enabled(control) ? ink : greyInk; };

    text(surface, layout::connectionLabel, "Connection", ink);
    text(surface, layout::gamesLabel, "Games in progress", ink);
    text(surface, layout::nameLabel, "Name for new game", ink);

    fill(surface, layout::connection, window);
    frame(surface, layout::connection, shadow);
    text(surface, layout::connection, dialog.connections()[dialog.connection()], ink);
    // The arrow box is 16 pixels wide at the right end of the drop-down, inset 2 pixels from the
    // top and bottom.
    SDL_Rect arrow{layout::connection.x + layout::connection.w - 18, layout::connection.y + 2, 16, layout::connection.h - 4};
    fill(surface, arrow, face);
    text(surface, arrow, "v", ink, true);
    focused(DialogControl::Connection, layout::connection);

    fill(surface, layout::games, dialog.enabled(DialogControl::Games) ? window : face);
    frame(surface, layout::games, shadow);
    std::vector<std::string> games = dialog.games();
    // Rows are drawn only while a search runs. With no answers yet, the single "<no games found>"
    // row is drawn in grey because Games is disabled.
    if (dialog.enabled(DialogControl::Name) || dialog.enabled(DialogControl::Games)) {
        for (int i = 0; i < static_cast<int>(games.size()); ++i) {
            SDL_Rect row = layout::gameRow(i);
            // Rows are 18 pixels high and start 2 pixels inside the box, which is 110 pixels high.
            // Row 5 ends exactly at the bottom, so row 6 and later are not drawn, and at most six
            // games show.
            if (row.y + row.h > layout::games.y + layout::games.h) break;
            bool selected = i == dialog.selectedGame();
            if (selected) fill(surface, row, highlight);
            text(surface, row, games[i], selected ? highlightInk : inkOf(DialogControl::Games));
        }
    }
    focused(DialogControl::Games, layout::games);

    fill(surface, layout::name, dialog.enabled(DialogControl::Name) ? window : face);
    frame(surface, layout::name, shadow);
    // The caret is a "|" character appended to the name while the field has focus.
    std::string caret = dialog.focus() == DialogControl::Name ? "|" : "";
    text(surface, layout::name, dialog.newGameName() + caret, ink);
    focused(DialogControl::Name, layout::name);

    for (DialogControl button : {DialogControl::Create, DialogControl::Cancel}) {
        SDL_Rect rect = layout::rectOf(button);
        frame(surface, rect, shadow);
        text(surface, rect, button == DialogControl::Create ? "Create new game" : "Cancel", inkOf(button), true);
        focused(button, rect);
    }

    // The list hangs from the bottom of the drop-down box with one 18-pixel row per connection,
    // and it is framed as a whole.
    if (dialog.dropDownOpen()) {
        for (int i = 0; i < static_cast<int>(dialog.connections().size()); ++i) {
            SDL_Rect row = layout::dropDownRow(i);
            bool current = i == dialog.connection();
            fill(surface, row, current ? highlight : window);
            text(surface, row, dialog.connections()[i], current ? highlightInk : ink);
        }
        SDL_Rect list = layout::dropDownRow(0);
        list.h = layout::rowHeight * static_cast<int>(dialog.connections().size());
        frame(surface, list, ink);
    }
    // Nothing appears in the window until this call.
    SDL_UpdateWindowSurface(window_);
}
