// Line: clipped to the viewport's last row and column with outcodes, then walked with Bresenham's
// algorithm, both end points included.
#include <cstdint>
#include <cstdlib>

#include "graphics/canvas.h"
#include "graphics/primitives.h"

namespace {

// Cohen–Sutherland outcode bits; a point beyond a corner has one vertical and one horizontal bit
// set together.
enum : int { Below = 1, Above = 2, RightOf = 4, LeftOf = 8 };

struct ClipBox {
    int left, top, right, bottom;  // inclusive
    // Zero exactly when the point lies inside the inclusive box.
    int outcode(int x, int y) const {
        int code = y > bottom ? Below : (y < top ? Above : 0);
        return code | (x > right ? RightOf : (x < left ? LeftOf : 0));
    }
};

// The products are taken in 64 bits so that far-away end points cannot overflow.
int interpolate(int from, int edgeOffset, int span, int divisor) {
    // The integer division truncates toward zero, so the crossing point is rounded toward from.
    return static_cast<int>(from + int64_t(edgeOffset) * span / divisor);
}

// Each pass moves one outside end point onto the edge its outcode names. It returns true once both
// ends are inside and false once both lie beyond a common edge. The divisor is never zero: if y1
// == y2 and one end is beyond the top or bottom, the other end shares that bit, so the pass
// returns false first.
bool clipLine(const ClipBox& box, int& x1, int& y1, int& x2, int& y2) {
    int code1 = box.outcode(x1, y1), code2 = box.outcode(x2, y2);
    for (;;) {
        if (!(code1 | code2)) return true;
        if (code1 & code2) return false;
        bool first = code1 != 0;
        int code = first ? code1 : code2;
        int x, y;
        if (code & (Below | Above)) {
            y = (code & Below) ? box.bottom : box.top;
            x = interpolate(x1, y - y1, x2 - x1, y2 - y1);
        } else {
            x = (code & RightOf) ? box.right : box.left;
            y = interpolate(y1, x - x1, y2 - y1, x2 - x1);
        }
        if (first) {
            x1 = x, y1 = y, code1 = box.outcode(x, y);
        } else {
            x2 = x, y2 = y, code2 = box.outcode(x, y);
        }
    }
}

}  // namespace

void drawLine(Canvas& canvas, int x1, int y1, int x2, int y2) {
    x1 += canvas.originX(), y1 += canvas.originY();
    x2 += canvas.originX(), y2 += canvas.originY();
    const IntRect& view = canvas.viewport();
    if (view.empty()) return;
    // The viewport's right and bottom are exclusive, hence the minus one.
    if (!clipLine({view.left, view.top, view.right - 1, view.bottom - 1}, x1, y1, x2, y2)) return;
    // A single pixel is filled without locking the canvas.
    if (x1 == x2 && y1 == y2) {
        IntRect r = IntRect::sized(x1, y1, 1, 1);
        canvas.fill(r, canvas.colorPixel());
        canvas.markModified(r);
        return;
    }
    if (!canvas.lock()) return;
    int dx = x2 - x1, dy = y2 - y1;
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    int ax = std::abs(dx), ay = std::abs(dy);
    uint32_t argb = canvas.colorArgb();
    int x = x1, y = y1;
    // Here x is the major axis, so ax + 1 pixels are drawn with both ends included; for (0,0) to
    // (4,2) the pixels are (0,0), (1,1), (2,1), (3,2), (4,2).
    if (ax > ay) {
        int error = -ax;
        for (int i = 0; i <= ax; ++i) {
            canvas.setPixelFast(x, y, argb);
            x += sx;
            error += 2 * ay;
            if (error >= 0) y += sy, error -= 2 * ax;
        }
    } else {
        // Ties with ax == ay come here, and both axes step at every pixel.
        int error = -ay;
        for (int i = 0; i <= ay; ++i) {
            canvas.setPixelFast(x, y, argb);
            y += sy;
            error += 2 * ax;
            if (error >= 0) x += sx, error -= 2 * ay;
        }
    }
    canvas.unlock();
}
