/*
 * Builds a new canvas that holds a source canvas mapped through a 2x2 linear map about its handle.
 * transformedBounds sizes the result from the four mapped corners. The determinant test and
 * representable refuse maps that are singular or reach beyond int range. Each result pixel centre
 * is then sent back through the inverse map into source coordinates and read by SourceReader,
 * nearest or bilinear, so every result pixel gets exactly one sample.
 */
#include "graphics/image_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/canvas.h"
#include "graphics/display.h"

namespace {

// Coordinates beyond this are far outside any canvas; clamping them keeps float-to-int conversions defined.
constexpr float farAway = 1073741824.0f;

int toInt(float value) { return static_cast<int>(std::clamp(value, -farAway, farAway)); }

// Source pixels as ReadPixel reads them: origin added, the mask colour outside the viewport.
class SourceReader {
public:
    explicit SourceReader(Canvas& source)
        : source_(source), viewport_(source.viewport()), outside_(source.maskColor()) {}

    uint32_t at(int x, int y) const {
        // Summed in 64 bits so adding the origin to a far coordinate cannot overflow int before
        // the viewport test.
        int64_t px = int64_t(x) + source_.originX(), py = int64_t(y) + source_.originY();
        if (px < viewport_.left || px >= viewport_.right || py < viewport_.top || py >= viewport_.bottom)
            return outside_;
        return source_.getPixelFast(static_cast<int>(px), static_cast<int>(py));
    }

    uint32_t nearest(float x, float y) const { return at(toInt(std::floor(x)), toInt(std::floor(y))); }

    // The four pixels around (x, y) weighted by distance, per channel, rounded; alpha 0.
    uint32_t bilinear(float x, float y) const {
        // Pixel centres sit at +0.5. For x = 4.0, fx = 3.5, x0 = 3 and u = 0.5, so pixels 3 and 4
        // count half each; x = 3.5 gives u = 0, which is pixel 3 alone.
        float fx = x - 0.5f, fy = y - 0.5f;
        float x0 = std::floor(fx), y0 = std::floor(fy);
        float u = fx - x0, v = fy - y0;
        int ix = toInt(x0), iy = toInt(y0);
        uint32_t c00 = at(ix, iy), c10 = at(ix + 1, iy), c01 = at(ix, iy + 1), c11 = at(ix + 1, iy + 1);
        float w00 = (1 - u) * (1 - v), w10 = u * (1 - v), w01 = (1 - u) * v, w11 = u * v;
        uint32_t result = 0;
        // Shifts 0, 8 and 16 cover the three low channels; the top byte is never written.
        for (int shift = 0; shift <= 16; shift += 8) {
            auto channel = [shift](uint32_t c) { return static_cast<float>((c >> shift) & 255); };
            float value = w00 * channel(c00) + w10 * channel(c10) + w01 * channel(c01) + w11 * channel(c11) + 0.5f;
            result |= static_cast<uint32_t>(value) << shift;
        }
        return result;
    }

private:
    Canvas& source_;
    IntRect viewport_;
    uint32_t outside_;
};

struct Bounds {
    float minX, minY, maxX, maxY;
};

// The transformed corners of a w x h frame with its handle at (hx, hy), floor of the minima and ceiling of
// the maxima.
Bounds transformedBounds(const LinearMap& m, int w, int h, int hx, int hy) {
    // The corners are taken relative to the handle, so the map turns about the handle point.
    const float xs[4] = {float(-hx), float(w - hx), float(w - hx), float(-hx)};
    const float ys[4] = {float(-hy), float(-hy), float(h - hy), float(h - hy)};
    Bounds b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int i = 0; i < 4; ++i) {
        float x = m.a * xs[i] + m.c * ys[i];
        float y = m.b * xs[i] + m.d * ys[i];
        b.minX = std::min(b.minX, x);
        b.minY = std::min(b.minY, y);
        b.maxX = std::max(b.maxX, x);
        b.maxY = std::max(b.maxY, y);
    }
    return {std::floor(b.minX), std::floor(b.minY), std::ceil(b.maxX), std::ceil(b.maxY)};
}

bool representable(const Bounds& b) {
    for (float v : {b.minX, b.minY, b.maxX, b.maxY})
        if (!(std::fabs(v) < farAway)) return false;  // also refuses NaN
    return true;
}

}  // namespace

Canvas* transformCanvas(GraphicsDisplay& display, Canvas& source, const LinearMap& map, int handleX, int handleY,
                        bool bilinear) {
    // The inverse map used in the pixel loop divides by this, so a zero or non-finite value has no
    // result.
    float det = map.a * map.d - map.c * map.b;
    if (det == 0.0f || !std::isfinite(det)) return nullptr;
    Bounds bounds = transformedBounds(map, source.width(), source.height(), handleX, handleY);
    if (!representable(bounds)) return nullptr;
    int minX = static_cast<int>(bounds.minX), minY = static_cast<int>(bounds.minY);
    // Floored minima and ceiled maxima cover partial pixels: x spanning -1.2 to 3.4 gives minX -2,
    // max 4 and width 6.
    int64_t width = int64_t(bounds.maxX) - minX, height = int64_t(bounds.maxY) - minY;
    if (width < 1 || height < 1 || width > farAway || height > farAway) return nullptr;
    Canvas* result = display.createCanvas(static_cast<int>(width), static_cast<int>(height));
    if (!result) return nullptr;
    // Result column -minX is where the mapped handle point (0, 0) falls; for minX -2 the handle x
    // is 2.
    result->setHandle(-minX, -minY);
    result->setMaskColor(source.maskColor());

    // Both canvases are locked for the fast pixel calls below and unlocked in reverse order.
    source.lock();
    result->lock();
    SourceReader reader(source);
    float hx = static_cast<float>(handleX), hy = static_cast<float>(handleY);
    for (int i = 0; i < result->height(); ++i) {
        float y = static_cast<float>(minY + i) + 0.5f;
        for (int j = 0; j < result->width(); ++j) {
            float x = static_cast<float>(minX + j) + 0.5f;
            // The inverse of [a c; b d] is applied to the pixel centre. Under the identity map
            // with minX = -hx, result column j reads source x j + 0.5, which is pixel j.
            float u = (map.d * x - map.c * y) / det;
            float v = (-map.b * x + map.a * y) / det;
            result->setPixelFast(j, i, bilinear ? reader.bilinear(hx + u, hy + v) : reader.nearest(hx + u, hy + v));
        }
    }
    result->unlock();
    source.unlock();
    return result;
}
