// Texture helpers for pictures cut to the 64 × 48 tile: hashes and value noise that wrap around the tile,
// so that a texture continues into the neighbouring tile.
#pragma once
#include <cstdint>

namespace assetgen {

constexpr int tileW = 64, tileH = 48;

uint32_t hash3(int a, int b, int c);
float unitHash(int a, int b, int c);  // 0–1

// Smooth value noise in 0–1 on a lattice of `period` pixels that wraps at the tile's width and height.
float wrapNoise(int seed, float x, float y, int period);

}  // namespace assetgen
