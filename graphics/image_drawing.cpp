// Commands that draw image frames onto the current buffer (keyed or solid, whole, in part or tiled over
// the viewport) and that fill a frame from the current buffer.
#include <cstdint>

#include "graphics/canvas.h"
#include "graphics/graphics_state.h"
#include "graphics/image.h"
#include "graphics/image_commands.h"

namespace {

void drawFrame(int image, int x, int y, int frame, bool solid) {
    Canvas& source = *frameArgument(image, frame);
    gfx.currentBuffer->blit(x, y, source, 0, 0, source.width(), source.height(), solid);
}

void drawFramePart(int image, int x, int y, int rectX, int rectY, int rectWidth, int rectHeight, int frame,
                   bool solid) {
    Canvas& source = *frameArgument(image, frame);
    gfx.currentBuffer->blit(x, y, source, rectX, rectY, rectWidth, rectHeight, solid);
}

// The first grid line at or before the viewport's start: the grid runs through position (where the frame
// would be drawn) with the frame's size as step, and base is the position that draws at the viewport's edge.
int gridStart(int position, int base, int step) {
    int64_t distance = int64_t(position) - base;
    return static_cast<int>(distance >= 0 ? distance % step : step - (-distance) % step);
}

// Tiles cover the viewport on a grid through the place where DrawImage at (x, y) would put the frame.
void tileFrame(int image, int x, int y, int frame, bool solid) {
    Canvas& source = *frameArgument(image, frame);
    Canvas& target = *gfx.currentBuffer;
    int w = source.width(), h = source.height();
    const IntRect& view = target.viewport();
    int bx = source.handleX() + view.left - target.originX();
    int by = source.handleY() + view.top - target.originY();
    int dx = gridStart(x, bx, w), dy = gridStart(y, by, h);
    for (int j = -h; j < view.height(); j += h)
        for (int i = -w; i < view.width(); i += w) target.blit(bx + dx + i, by + dy + j, source, 0, 0, w, h, solid);
}

}  // namespace

void DrawImage(int image, int x, int y, int frame) { drawFrame(image, x, y, frame, false); }
void DrawBlock(int image, int x, int y, int frame) { drawFrame(image, x, y, frame, true); }

void DrawImageRect(int image, int x, int y, int rectX, int rectY, int rectWidth, int rectHeight, int frame) {
    drawFramePart(image, x, y, rectX, rectY, rectWidth, rectHeight, frame, false);
}

void DrawBlockRect(int image, int x, int y, int rectX, int rectY, int rectWidth, int rectHeight, int frame) {
    drawFramePart(image, x, y, rectX, rectY, rectWidth, rectHeight, frame, true);
}

void TileImage(int image, int x, int y, int frame) { tileFrame(image, x, y, frame, false); }
void TileBlock(int image, int x, int y, int frame) { tileFrame(image, x, y, frame, true); }

// The frame receives the area where DrawImage at (x, y) would have put it, clipped to the buffer's bounds:
// where the buffer has no pixels the frame keeps its own.
void GrabImage(int image, int x, int y, int frame) {
    Canvas& target = *frameArgument(image, frame);
    Canvas& buffer = *gfx.currentBuffer;
    target.setViewport(0, 0, target.width(), target.height());
    target.blit(0, 0, buffer, x + buffer.originX() - target.handleX(), y + buffer.originY() - target.handleY(),
                target.width(), target.height(), true);
}
