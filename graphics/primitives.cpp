/*
 * Each primitive moves drawing coordinates by the canvas origin and clips against the viewport
 * before touching pixels. Area drawing fills through the canvas and then reports the touched area
 * with markModified. Single-pixel reads and writes wrap fast access in lock and unlock. copyPixel
 * clips both ends in their own canvases and then hands surface coordinates to copyPixelFast, which
 * copies raw bytes.
 */
#include "graphics/primitives.h"

#include <cstring>

#include "graphics/canvas.h"

void clearViewport(Canvas& canvas) {
    canvas.fill(canvas.viewport(), canvas.clsPixel());
    canvas.markModified(canvas.viewport());
}

void plotPixel(Canvas& canvas, int x, int y) {
    int px = x + canvas.originX(), py = y + canvas.originY();
    if (!canvas.viewport().contains(px, py)) return;
    IntRect r = IntRect::sized(px, py, 1, 1);
    canvas.fill(r, canvas.colorPixel());
    canvas.markModified(r);
}

void drawRect(Canvas& canvas, int x, int y, int width, int height, bool solid) {
    IntRect r = IntRect::sized(x + canvas.originX(), y + canvas.originY(), width, height);
    const IntRect& view = canvas.viewport();
    // Nothing is drawn or marked when the rectangle has no area or lies wholly outside the
    // viewport.
    if (r.empty() || !r.overlaps(view)) return;
    uint32_t pixel = canvas.colorPixel();
    if (solid) {
        canvas.fill(r.intersect(view), pixel);
    } else {
        // Four strips from the unclipped rectangle, each clipped on its own.
        const IntRect strips[] = {
            {r.left, r.top, r.right, r.top + 1},
            {r.left, r.top, r.left + 1, r.bottom},
            {r.right - 1, r.top, r.right, r.bottom},
            {r.left, r.bottom - 1, r.right, r.bottom},
        };
        for (const IntRect& strip : strips) {
            IntRect clipped = strip.intersect(view);
            if (!clipped.empty()) canvas.fill(clipped, pixel);
        }
    }
    // The whole clipped rectangle is marked, interior included, even for an outline.
    canvas.markModified(r.intersect(view));
}

uint32_t readPixel(Canvas& canvas, int x, int y) {
    int px = x + canvas.originX(), py = y + canvas.originY();
    if (!canvas.viewport().contains(px, py)) return canvas.maskColor();
    canvas.lock();
    uint32_t argb = canvas.getPixelFast(px, py);
    canvas.unlock();
    return argb;
}

void writePixel(Canvas& canvas, int x, int y, uint32_t argb) {
    int px = x + canvas.originX(), py = y + canvas.originY();
    if (!canvas.viewport().contains(px, py)) return;
    canvas.lock();
    canvas.setPixelFast(px, py, argb);
    canvas.unlock();
}

void copyPixelFast(Canvas& source, int sourceX, int sourceY, Canvas& target, int targetX, int targetY) {
    int bytes = target.format().bytesPerPixel;
    // Mismatched formats, or pixel sizes outside 2 to 4 bytes, copy nothing and raise no error.
    if (bytes < 2 || bytes > 4 || source.format().bytesPerPixel != bytes) return;
    std::memmove(target.pixelAddress(targetX, targetY), source.pixelAddress(sourceX, sourceY), static_cast<size_t>(bytes));
    target.countChange(targetY);
}

void copyPixel(Canvas& source, int sourceX, int sourceY, Canvas& target, int targetX, int targetY) {
    int tx = targetX + target.originX(), ty = targetY + target.originY();
    int sx = sourceX + source.originX(), sy = sourceY + source.originY();
    if (!target.viewport().contains(tx, ty) || !source.viewport().contains(sx, sy)) return;
    // Locks are taken target first and released in reverse order.
    target.lock();
    source.lock();
    copyPixelFast(source, sx, sy, target, tx, ty);
    source.unlock();
    target.unlock();
}
