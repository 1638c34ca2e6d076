/*
 * Pixel storage and primitive drawing for Canvas. Every drawing call goes through set, which
 * ignores points outside the canvas, so shapes may run past the edges and are clipped pixel by
 * pixel. set makes a pixel opaque and clear empties it; paste, crop and blend treat empty pixels
 * as transparent.
 */
#include "raster/canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Clamps first and then rounds to the nearest value, so mixes and scales beyond the ends saturate
// at 0 or 255.
static uint8_t clampByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f))); }

Rgb mix(Rgb a, Rgb b, float t) {
    return Rgb{clampByte(a.r + (b.r - a.r) * t), clampByte(a.g + (b.g - a.g) * t), clampByte(a.b + (b.b - a.b) * t)};
}

// For example, scale({200, 100, 50}, 1.5) gives {255, 150, 75}.
Rgb scale(Rgb c, float f) { return Rgb{clampByte(c.r * f), clampByte(c.g * f), clampByte(c.b * f)}; }

Canvas::Canvas(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * size_t(height), Pixel{0, 0, 0, 0}) {}

Rgb Canvas::at(int x, int y) const {
    if (!inside(x, y)) return Rgb{};
    const Pixel& p = pixels_[index(x, y)];
    return Rgb{p.r, p.g, p.b};
}

void Canvas::set(int x, int y, Rgb c) {
    if (inside(x, y)) pixels_[index(x, y)] = Pixel{c.r, c.g, c.b, 255};
}

void Canvas::clear(int x, int y) {
    if (inside(x, y)) pixels_[index(x, y)] = Pixel{0, 0, 0, 0};
}

void Canvas::blend(int x, int y, Rgb c, float t) {
    if (!inside(x, y)) return;
    if (!filled(x, y)) {
        // An empty pixel has no colour to mix with, so it either stays empty or takes c outright.
        if (t >= 0.5f) set(x, y, c);
        return;
    }
    set(x, y, mix(at(x, y), c, std::clamp(t, 0.0f, 1.0f)));
}

void Canvas::fillRect(int x, int y, int w, int h, Rgb c) {
    for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) set(xx, yy, c);
}

void Canvas::rect(int x, int y, int w, int h, Rgb c) {
    fillRect(x, y, w, 1, c);
    fillRect(x, y + h - 1, w, 1, c);
    fillRect(x, y, 1, h, c);
    fillRect(x + w - 1, y, 1, h, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, Rgb c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Integer Bresenham covering every direction; both end points are drawn, and a single pixel
    // when the two coincide.
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgb c) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            // A pixel is painted when its centre falls inside the ellipse.
            float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
            if (nx * nx + ny * ny <= 1.0f) set(x, y, c);
        }
}

void Canvas::fillPolygon(const std::vector<float>& xy, Rgb c) {
    size_t n = xy.size() / 2;
    if (n < 3) return;
    float minY = xy[1], maxY = xy[1];
    for (size_t i = 0; i < n; ++i) minY = std::min(minY, xy[2 * i + 1]), maxY = std::max(maxY, xy[2 * i + 1]);
    for (int y = int(std::floor(minY)); y <= int(std::ceil(maxY)); ++y) {
        float sy = y + 0.5f;
        std::vector<float> xs;
        for (size_t i = 0; i < n; ++i) {
            float x0 = xy[2 * i], y0 = xy[2 * i + 1];
            float x1 = xy[2 * ((i + 1) % n)], y1 = xy[2 * ((i + 1) % n) + 1];
            // Each edge counts where it crosses the row's centre line; the half-open test keeps a
            // shared vertex from counting twice and skips horizontal edges.
            if ((y0 <= sy && y1 > sy) || (y1 <= sy && y0 > sy)) xs.push_back(x0 + (sy - y0) / (y1 - y0) * (x1 - x0));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings are paired first with second, third with fourth and so on, which fills
        // by the even-odd rule.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = int(std::ceil(xs[i] - 0.5f)); x <= int(std::floor(xs[i + 1] - 0.5f)); ++x) set(x, y, c);
    }
}

void Canvas::paste(const Canvas& src, int x, int y, bool flipX) {
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx)
            if (src.filled(sx, sy)) set(x + (flipX ? src.width() - 1 - sx : sx), y + sy, src.at(sx, sy));
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            if (filled(x + xx, y + yy)) out.set(xx, yy, at(x + xx, y + yy));
    return out;
}

}  // namespace assetgen
