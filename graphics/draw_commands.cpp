// Commands of colours, origin and viewport, the primitives, buffer locking and pixel access, and saving a
// buffer as a picture.
#include "core/program_path.h"
#include "core/rt_string.h"
#include "graphics/bmp_writer.h"
#include "graphics/canvas.h"
#include "graphics/graphics_commands.h"
#include "graphics/graphics_state.h"
#include "graphics/primitives.h"

namespace {

// Components outside 0..255 spill into the neighbouring channel, as the packing has always done.
uint32_t packColor(int red, int green, int blue) {
    // Red lands in bits 16..23, green in 8..15 and blue in 0..7, and no alpha bits are set, so
    // (255, 128, 0) packs to 0x00FF8000; a blue of 256 (0x100) ORs into green's lowest bit and
    // gives 0x00FF8100.
    return ((uint32_t(red) << 8 | (uint32_t(green) & 0x00FFFFFF)) << 8) | uint32_t(blue);
}

// The buffer chosen by setCurrentBuffer; the drawing commands below go through it with no check of
// their own.
Canvas& current() { return *gfx.currentBuffer; }

}  // namespace

void Cls() { clearViewport(current()); }

void ClsColor(int red, int green, int blue) {
    // gfx keeps the colour as well as the canvas so that setCurrentBuffer can give it to the next
    // buffer chosen.
    gfx.clsColorArgb = packColor(red, green, blue);
    current().setClsColor(gfx.clsColorArgb);
}

void Color(int red, int green, int blue) {
    gfx.colorArgb = packColor(red, green, blue);
    current().setColor(gfx.colorArgb);
}

// The pixel read becomes the drawing colour and is kept in gfx, so it survives a change of buffer.
void GetColor(int x, int y) {
    gfx.colorArgb = readPixel(current(), x, y);
    current().setColor(gfx.colorArgb);
}

// The three getters read the canvas's own colour: 0x00FF8000 gives 255, 128 and 0.
int ColorRed() { return (current().color() >> 16) & 255; }
int ColorGreen() { return (current().color() >> 8) & 255; }
int ColorBlue() { return current().color() & 255; }

void Origin(int x, int y) { current().setOrigin(x, y); }
void Viewport(int x, int y, int width, int height) { current().setViewport(x, y, width, height); }

void Plot(int x, int y) { plotPixel(current(), x, y); }
void Line(int x1, int y1, int x2, int y2) { drawLine(current(), x1, y1, x2, y2); }
void Rect(int x, int y, int width, int height, int solid) { drawRect(current(), x, y, width, height, solid != 0); }
void Oval(int x, int y, int width, int height, int solid) { drawOval(current(), x, y, width, height, solid != 0); }

// A buffer handle of 0 means the current buffer; any other handle is checked by bufferArgument
// before the blit.
void CopyRect(int sourceX, int sourceY, int width, int height, int destX, int destY, int srcBuffer, int destBuffer) {
    Canvas* source = bufferArgument(srcBuffer);
    Canvas* dest = bufferArgument(destBuffer);
    dest->blit(destX, destY, *source, sourceX, sourceY, width, height, true);
}

void LockBuffer(int buffer) { bufferArgument(buffer)->lock(); }

void UnlockBuffer(int buffer) { bufferArgument(buffer)->unlock(); }

// A pixel whose top bit is set comes back as a negative int.
int ReadPixel(int x, int y, int buffer) { return static_cast<int>(readPixel(*bufferArgument(buffer), x, y)); }

void WritePixel(int x, int y, int argb, int buffer) {
    writePixel(*bufferArgument(buffer), x, y, static_cast<uint32_t>(argb));
}

// The Fast variants skip the origin, the viewport and the locking; a position outside the buffer reads 0
// and writes nothing rather than touching memory past it.
int ReadPixelFast(int x, int y, int buffer) {
    Canvas* c = bufferArgument(buffer);
    return c->bounds().contains(x, y) ? static_cast<int>(c->getPixelFast(x, y)) : 0;
}

void WritePixelFast(int x, int y, int argb, int buffer) {
    Canvas* c = bufferArgument(buffer);
    if (c->bounds().contains(x, y)) c->setPixelFast(x, y, static_cast<uint32_t>(argb));
}

void CopyPixel(int srcX, int srcY, int srcBuffer, int destX, int destY, int destBuffer) {
    Canvas* source = bufferArgument(srcBuffer);
    copyPixel(*source, srcX, srcY, *bufferArgument(destBuffer), destX, destY);
}

void CopyPixelFast(int srcX, int srcY, int srcBuffer, int destX, int destY, int destBuffer) {
    Canvas* source = bufferArgument(srcBuffer);
    Canvas* dest = bufferArgument(destBuffer);
    // Both positions must lie inside their buffers; when either is outside, nothing is copied.
    if (source->bounds().contains(srcX, srcY) && dest->bounds().contains(destX, destY))
        copyPixelFast(*source, srcX, srcY, *dest, destX, destY);
}

int SaveBuffer(int buffer, RtString* file) {
    // The file string goes to bufferArgument so that it is released before a bad buffer raises an
    // error; otherwise takeString consumes it. The result is 1 when the picture was saved and 0
    // when it was not.
    Canvas* c = bufferArgument(buffer, file);
    std::string path = resolveProgramPath(takeString(file));
    return saveCanvasBmp(*c, path) ? 1 : 0;
}
