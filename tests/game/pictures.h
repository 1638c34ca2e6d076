// Pictures for the game's scenario tests: captured frames and the game's own sprite sheets, and the test
// whether a frame shows a sprite, a glyph or a line of text where the game draws it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, top row first

    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool empty() const { return pixels.empty(); }
};

// Any picture file FreeImage reads; an empty picture when it cannot.
Picture loadPicture(const std::string& path);

// Frame n of a sheet cut into cells left to right, then row by row, as the game's LoadAnimImage cuts it.
Picture cell(const Picture& sheet, int cellWidth, int cellHeight, int frame);

// The play area and the whole display, where drawing is clipped.
struct Area {
    int left, top, right, bottom;  // half-open
};
constexpr Area wholeDisplay{0, 0, 640, 480};
constexpr Area playArea{60, 120, 572, 408};

// Whether frame shows sprite drawn at (x, y) with its black pixels transparent: every other pixel of the
// sprite that falls inside clip is in the frame (so nothing may have been drawn over it).
bool shows(const Picture& frame, const Picture& sprite, int x, int y, Area clip = wholeDisplay);

// The share of the sprite's drawn pixels that frame shows at (x, y): for a sprite partly drawn over.
double coverage(const Picture& frame, const Picture& sprite, int x, int y);

// Every place in the area where frame shows the sprite.
struct Place {
    int x, y;
};
std::vector<Place> findSprite(const Picture& frame, const Picture& sprite, Area area);

// The glyph number of each character as the game's text routine picks it (-2: none drawn).
int glyphOf(char c);
// Whether frame shows text with its first character in text cell (column, row), drawn with font (a sheet
// of 16 x 16 glyphs).
bool showsText(const Picture& frame, const Picture& font, int column, int row, const std::string& text);
