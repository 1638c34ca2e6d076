/*
 * Integer hashing and value noise that wraps at the tile's edges: wrapNoise smooths between hashed
 * lattice values, and unitHash turns hash3's bits into 0–1.
 */
#include "art/tile_texture.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

uint32_t hash3(int a, int b, int c) {
    uint32_t h = uint32_t(a) * 0x8DA6B343u ^ uint32_t(b) * 0xD8163841u ^ uint32_t(c) * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    return h ^ (h >> 15);
}

// Only the low 16 bits are kept, divided by 65535, so both 0 and 1 can occur.
float unitHash(int a, int b, int c) { return float(hash3(a, b, c) & 0xFFFF) / 65535.0f; }

float wrapNoise(int seed, float x, float y, int period) {
    int px = std::max(1, tileW / period), py = std::max(1, tileH / period);
    float fx = x / float(period), fy = y / float(period);
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // Lattice indices wrap modulo the lattice cells per tile, negative ones included; with period
    // 16 that is 4 across and 3 down, so column 4 reuses column 0 and x = 64 matches x = 0.
    auto v = [&](int i, int j) { return unitHash(seed, ((i % px) + px) % px, ((j % py) + py) % py); };
    float a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * tx;
    float b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * tx;
    return a + (b - a) * ty;
}

}  // namespace assetgen
