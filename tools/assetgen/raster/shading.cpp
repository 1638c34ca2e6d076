/*
 * Colour ramps with Bayer dithering, hashed value noise and passes over whole canvases.
 * Ramp::shade chooses between two neighbouring shades by comparing the fraction of the light level
 * with the Bayer threshold at the pixel, so gradients come out as fixed patterns; shadedBall uses
 * it for each pixel. outline and rimLight read from a copy of the canvas, so pixels they change do
 * not sway later decisions in the same pass.
 */
#include "raster/shading.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// An index out of range clamps to the darkest or the lightest shade.
Rgb Ramp::operator[](int i) const { return shades_[size_t(std::clamp(i, 0, size() - 1))]; }

Rgb Ramp::shade(float t, int x, int y) const {
    float pos = std::clamp(t, 0.0f, 1.0f) * float(size() - 1);
    int base = int(std::floor(pos));
    float frac = pos - float(base);
    // With four shades and t = 0.5, pos is 1.5: pixel (0, 0) has threshold 0.03 and takes shade 2,
    // while pixel (3, 0) has 0.66 and keeps shade 1.
    return (*this)[frac > bayer(x, y) ? base + 1 : base];
}

float bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (float(m[y & 3][x & 3]) + 0.5f) / 16.0f;
}

static float hashUnit(uint32_t seed, int x, int y) {
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

float valueNoise(uint32_t seed, float x, float y) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    // Smoothstep weights give the noise zero slope at the lattice points.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = hashUnit(seed, x0, y0), b = hashUnit(seed, x0 + 1, y0);
    float c = hashUnit(seed, x0, y0 + 1), d = hashUnit(seed, x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float fractalNoise(uint32_t seed, float x, float y, float cell, int octaves) {
    float sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        // Each octave halves the cell size and the weight and offsets the seed; dividing by the
        // total weight keeps the sum in 0–1.
        sum += valueNoise(seed + uint32_t(o) * 1013u, x / cell, y / cell) * amp;
        weight += amp;
        amp *= 0.5f;
        cell *= 0.5f;
    }
    return sum / weight;
}

void outline(Canvas& canvas, Rgb c, bool diagonals) {
    Canvas before = canvas;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            if (before.filled(x, y)) continue;
            bool edge = before.filled(x - 1, y) || before.filled(x + 1, y) || before.filled(x, y - 1) || before.filled(x, y + 1);
            if (diagonals)
                edge = edge || before.filled(x - 1, y - 1) || before.filled(x + 1, y - 1) || before.filled(x - 1, y + 1) ||
                       before.filled(x + 1, y + 1);
            if (edge) canvas.set(x, y, c);
        }
}

void rimLight(Canvas& canvas, float highlight, float shadow) {
    Canvas before = canvas;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            if (!before.filled(x, y)) continue;
            Rgb c = before.at(x, y);
            // A pixel with empty space to its left or above is brightened toward warm white; only
            // when that does not apply does empty space to its right or below darken it.
            if (!before.filled(x - 1, y) || !before.filled(x, y - 1))
                canvas.set(x, y, mix(c, rgb(255, 255, 240), highlight));
            else if (!before.filled(x + 1, y) || !before.filled(x, y + 1))
                canvas.set(x, y, scale(c, 1.0f - shadow));
        }
}

void shadedBall(Canvas& canvas, float cx, float cy, float rx, float ry, const Ramp& ramp, float ambient) {
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
            float d2 = nx * nx + ny * ny;
            if (d2 > 1.0f) continue;
            float nz = std::sqrt(1.0f - d2);
            // The dot product of the sphere's normal with a light from the upper left and front;
            // negative values are clamped, so the far side gets only the ambient level.
            float light = (-nx * 0.55f - ny * 0.6f + nz * 0.58f);
            float t = ambient + (1.0f - ambient) * std::max(0.0f, light);
            canvas.set(x, y, ramp.shade(t, x, y));
        }
}

}  // namespace assetgen
