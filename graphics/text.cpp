// Drawing strings: the characters that reach into the viewport are coloured in the font's scratch canvas
// (filled with the text colour, then the atlas cells copied over it keyed on their white glyph pixels, so
// only the glyphs keep the colour) and the scratch is copied keyed on black into the target.
#include <algorithm>

#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/font.h"

int Font::stringWidth(const std::string& text) {
    int width = 0;
    for (unsigned char c : text) width += charWidth(c);
    return width;
}

void drawString(Canvas& canvas, int x, int y, const std::string& text) {
    Font* font = canvas.font();
    if (!font || !font->ready()) return;
    const IntRect& view = canvas.viewport();
    int top = y + canvas.originY();
    if (top >= view.bottom || top + font->height <= view.top) return;
    int left = x + canvas.originX();
    if (left >= view.right) return;

    size_t first = 0;
    while (first < text.size() && left + font->charWidth(text[first]) <= view.left) {
        int w = font->charWidth(text[first++]);
        left += w;
        x += w;
    }
    size_t end = first;
    int width = 0;
    while (end < text.size() && left + width < view.right) width += font->charWidth(text[end++]);
    if (end == first || width <= 0) return;

    if (!font->scratch || font->scratch->width() < width) {
        // The scratch only grows.
        font->display->freeCanvas(font->scratch);
        font->scratch = font->display->createCanvas(width, font->height);
        if (!font->scratch) return;
    }
    Canvas* scratch = font->scratch;
    scratch->setColor(canvas.color());
    if ((scratch->color() & 0x00FFFFFF) == 0) scratch->setColor(0x000010);  // black is the scratch's mask colour
    scratch->fill({0, 0, width, font->height}, scratch->colorPixel());
    int cellX = 0;
    for (size_t i = first; i < end; ++i) {
        int e = font->entry(static_cast<unsigned char>(text[i]));
        const Font::Cell& cell = font->positions[e];
        scratch->blit(cellX, 0, *font->atlas, cell.x, cell.y, font->widths[e], font->height, false);
        cellX += font->widths[e];
    }
    canvas.blit(x, y, *scratch, 0, 0, width, font->height, false);
}
