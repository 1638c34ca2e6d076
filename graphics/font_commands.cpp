// Commands of fonts and text.
#include "core/rt_string.h"
#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/graphics_commands.h"
#include "graphics/graphics_state.h"
#include "startup/runtime_error.h"

namespace {

// Checked in every mode: a freed font's glyphs would be drawn from freed memory.
Font* fontArgument(int handle) {
    // verifyFont must accept the pointer as a live font of the display; when it does not, an error
    // is raised instead of returning.
    Font* font = gfx.display->verifyFont(fromHandle<Font>(handle));
    if (!font) raiseRuntimeError("Font does not exist");
    return font;
}

}  // namespace

int LoadFont(RtString* fontName, int height, int bold, int italic, int underline) {
    std::string name = takeString(fontName);
    // The flags combine as bits: bold 1, italic 2 and underline 4, so bold with underline asks for
    // style 5.
    int style = (bold ? FontBold : 0) | (italic ? FontItalic : 0) | (underline ? FontUnderline : 0);
    return toHandle(gfx.display->loadFont(name, height, style));
}

void SetFont(int font) {
    Font* f = fontArgument(font);
    gfx.font = f;
    gfx.currentBuffer->setFont(f);
}

void FreeFont(int font) {
    Font* f = fontArgument(font);
    // When the font in use is freed, the display's default font is set first, so neither gfx nor
    // the current buffer keeps the freed one.
    if (f == gfx.font) SetFont(toHandle(gfx.display->defaultFont()));
    gfx.display->freeFont(f);
}

int FontWidth() {
    // A deferred font has maxCharWidth 0 until it is rasterised, so ready() must run first; its
    // height is known beforehand, so FontHeight needs no such call.
    gfx.font->ready();
    return gfx.font->maxCharWidth;
}
int FontHeight() { return gfx.font->height; }

int StringWidth(RtString* string) { return gfx.font->stringWidth(takeString(string)); }

int StringHeight(RtString* string) {
    // Only the string is released, because the height does not depend on the text.
    releaseString(string);
    return gfx.font->height;
}

void Text(int x, int y, RtString* string, int centreX, int centreY) {
    std::string text = takeString(string);
    // Dividing by -2 truncates toward zero: a width of 7 moves x left by 3.
    if (centreX) x += gfx.font->stringWidth(text) / -2;
    if (centreY) y += gfx.font->height / -2;
    drawString(*gfx.currentBuffer, x, y, text);
}
