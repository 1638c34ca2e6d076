// Pixel-art finishing: colour ramps with ordered dithering, value noise for textures,
// outlines and the top-left light that every picture shares.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "raster/canvas.h"

namespace assetgen {

// A material's shades from darkest to lightest.
class Ramp {
public:
    Ramp(std::initializer_list<Rgb> shades) : shades_(shades) {}
    explicit Ramp(std::vector<Rgb> shades) : shades_(std::move(shades)) {}
    int size() const { return int(shades_.size()); }
    Rgb operator[](int i) const;
    // Shade for a light level t (0 dark – 1 bright) at pixel (x, y), dithered between neighbouring shades.
    Rgb shade(float t, int x, int y) const;

private:
    std::vector<Rgb> shades_;
};

// Threshold of the 4×4 Bayer matrix at (x, y), in (0, 1).
float bayer(int x, int y);

// Smooth value noise in [0, 1] with a given cell size; fractal sums several octaves.
float valueNoise(uint32_t seed, float x, float y);
float fractalNoise(uint32_t seed, float x, float y, float cell, int octaves);

// Draws a one-pixel line of colour c around every filled region (outside it).
void outline(Canvas& canvas, Rgb c, bool diagonals = false);
// Brightens filled pixels whose upper-left neighbour is empty and darkens those whose lower-right one is.
void rimLight(Canvas& canvas, float highlight, float shadow);
// Fills a disc shaded as a sphere lit from the top left.
void shadedBall(Canvas& canvas, float cx, float cy, float rx, float ry, const Ramp& ramp, float ambient = 0.15f);

}  // namespace assetgen
