// Bitmap fonts: every character of a face rasterised once, without anti-aliasing, white on black into one
// atlas canvas; strings are coloured through a scratch canvas and drawn with keyed copies.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Canvas;
class GraphicsDisplay;

enum FontStyle { FontBold = 1, FontItalic = 2, FontUnderline = 4 };

struct Font {
    GraphicsDisplay* display = nullptr;  // owns the two canvases
    Canvas* atlas = nullptr;    // glyphs white on black; mask colour white
    Canvas* scratch = nullptr;  // one font height high; grows to the widest string drawn
    int maxCharWidth = 0;       // the widest advance
    int height = 0;
    int firstChar = 0;
    int endChar = 0;            // one past the last character with a glyph
    int defaultChar = 0;        // stands in for characters outside firstChar .. endChar - 1
    struct Cell {
        int x, y;  // top-left in the atlas
    };
    std::vector<Cell> positions;  // per character
    std::vector<int> widths;      // per character: cell width

    // A display's default font waits to be rasterised until it is first used, so that a program that draws
    // no text never pays for it: until then it holds what to ask for (its height is already the cell
    // height), and ready() rasterises it in place.
    bool pending = false;
    std::string pendingName;
    int pendingStyle = 0;
    // Rasterises a pending font; true when the font has glyphs. When no face can be found the font is left
    // without glyphs: every character is 0 wide and draws nothing.
    bool ready();

    // The table entry of a character code (an unsigned byte).
    int entry(unsigned char code) {
        ready();
        int c = code < firstChar || code >= endChar ? defaultChar : code;
        return c - firstChar;
    }
    int charWidth(unsigned char code) { return widths[entry(code)]; }
    bool hasGlyph(int code) { return ready() && code >= firstChar && code < endChar; }
    int stringWidth(const std::string& text);
};

// A font of the display rasterised on first use (see Font::ready).
Font* deferredFont(GraphicsDisplay& display, const std::string& name, int height, int style);

// Rasterises a face found by name (or a font file when the name contains a dot) at a cell height in
// pixels into canvases of the display; null when no face can be opened or the canvases cannot be made.
Font* rasteriseFont(GraphicsDisplay& display, const std::string& name, int height, int style);

// Draws text at (x, y) in the canvas's drawing coordinates with its font and drawing colour.
void drawString(Canvas& canvas, int x, int y, const std::string& text);
