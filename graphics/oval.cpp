// Oval: the ellipse inscribed in a rectangle, row by row. Every real operation is rounded to single
// precision (scalar SSE), so the rows do not depend on the x87's precision setting.
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>

#include "graphics/canvas.h"
#include "graphics/primitives.h"

namespace {

inline float add(float a, float b) { return _mm_cvtss_f32(_mm_add_ss(_mm_set_ss(a), _mm_set_ss(b))); }
inline float sub(float a, float b) { return _mm_cvtss_f32(_mm_sub_ss(_mm_set_ss(a), _mm_set_ss(b))); }
inline float mul(float a, float b) { return _mm_cvtss_f32(_mm_mul_ss(_mm_set_ss(a), _mm_set_ss(b))); }
inline float div(float a, float b) { return _mm_cvtss_f32(_mm_div_ss(_mm_set_ss(a), _mm_set_ss(b))); }
inline float root(float a) { return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(a))); }
inline float real(int v) { return _mm_cvtss_f32(_mm_cvtsi32_ss(_mm_setzero_ps(), v)); }

struct OvalRows {
    float cx, cy, r2, ratio;

    // The left and right ends of the row at offset t from the centre line. A row past the curve (possible
    // only through rounding) counts as the centre point, never as the root of a negative number.
    void ends(float t, int& left, int& right) const {
        float h = root(std::max(0.0f, sub(r2, mul(t, t))));
        float half = mul(h, ratio);
        left = static_cast<int>(std::floor(sub(cx, half)));
        right = static_cast<int>(std::floor(add(cx, half)));
    }
};

void fillClipped(Canvas& canvas, IntRect r, uint32_t pixel) {
    r = r.intersect(canvas.viewport());
    if (!r.empty()) canvas.fill(r, pixel);
}

// One half of the outline: each row runs from its own edge to the previous row's edge, so that flat parts
// of the curve leave no gaps. The walk ends where it leaves the viewport, since no later row can draw.
void outlineRows(Canvas& canvas, const OvalRows& oval, int i, float t, int step, int middle) {
    int prevL = static_cast<int>(oval.cx), prevR = prevL;
    uint32_t pixel = canvas.colorPixel();
    const IntRect& view = canvas.viewport();
    while (step > 0 ? i <= middle && i < view.bottom : i > middle && i >= view.top) {
        int left, right;
        oval.ends(t, left, right);
        fillClipped(canvas, {left, i, prevL > left ? prevL : left + 1, i + 1}, pixel);
        fillClipped(canvas, {right <= prevR ? right - 1 : prevR, i, right, i + 1}, pixel);
        prevL = left, prevR = right;
        i += step;
        t = add(t, real(step));
    }
}

}  // namespace

void drawOval(Canvas& canvas, int x, int y, int width, int height, bool solid) {
    int X = x + canvas.originX(), Y = y + canvas.originY();
    const IntRect& view = canvas.viewport();
    IntRect r = IntRect::sized(X, Y, width, height);
    if (r.empty() || !r.overlaps(view)) return;
    r = r.intersect(view);

    float halfHeight = mul(real(height), 0.5f);
    OvalRows oval;
    oval.ratio = div(real(width), real(height));
    oval.cx = add(add(mul(real(width), 0.5f), real(X)), 0.5f);
    oval.cy = sub(add(real(Y), halfHeight), 0.5f);
    oval.r2 = mul(halfHeight, halfHeight);

    if (solid) {
        uint32_t pixel = canvas.colorPixel();
        for (int i = r.top; i < r.bottom; ++i) {
            int left, right;
            oval.ends(sub(real(i), oval.cy), left, right);
            if (left < right && left < view.right && view.left < right)
                canvas.fill({std::max(left, view.left), i, std::min(right, view.right), i + 1}, pixel);
        }
    } else {
        int middle = static_cast<int>(std::floor(oval.cy));
        // A clipped edge starts one row further out so that the first visible row joins up.
        float t = sub(real(r.top), oval.cy);
        int top = r.top;
        if (Y < r.top) --top, t = sub(t, 1.0f);
        outlineRows(canvas, oval, top, t, 1, middle);
        int bottom = r.bottom - 1;
        t = sub(real(bottom), oval.cy);
        if (r.bottom < Y + height) ++bottom, t = add(t, 1.0f);
        outlineRows(canvas, oval, bottom, t, -1, middle);
    }
    canvas.markModified(r);
}
