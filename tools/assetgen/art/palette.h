// The game's palette: one ramp per material, lit from the top left, shared by every picture.
#pragma once
#include "raster/shading.h"

namespace assetgen {

enum class Surface { stone, ice, metal, circuit, brick, columns };

struct GroupStyle {
    const char* name;
    Surface surface;
    Ramp rock;    // body shades, dark to light
    Ramp cap;     // what lies on exposed tops (snow, grass, sand, plating)
    Rgb accent;   // crystals, glows and lights
};

// Colour groups 1–10 of the tile sheet.
const GroupStyle& groupStyle(int group);

namespace colours {
constexpr Rgb outline = rgb(14, 10, 24);   // never pure black: black is the mask colour
constexpr Rgb white = rgb(250, 250, 255);
constexpr Rgb deep = rgb(8, 6, 18);
}  // namespace colours

// Ramps of the sprites.
const Ramp& blobBody();
const Ramp& blobVisor();
const Ramp& metalRamp();
const Ramp& glowRamp(int hue);  // 0 cyan, 1 green, 2 amber, 3 magenta, 4 red, 5 blue, 6 white-gold

}  // namespace assetgen
