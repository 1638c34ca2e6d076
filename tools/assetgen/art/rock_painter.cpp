#include "art/rock_painter.h"

#include <algorithm>
#include <cmath>

#include "art/palette.h"
#include "raster/shading.h"
#include "rng.h"

namespace assetgen {
namespace {

constexpr int W = 64, H = 48;

uint32_t hash3(int a, int b, int c) {
    uint32_t h = uint32_t(a) * 0x8DA6B343u ^ uint32_t(b) * 0xD8163841u ^ uint32_t(c) * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    return h ^ (h >> 15);
}
float unitHash(int a, int b, int c) { return float(hash3(a, b, c) & 0xFFFF) / 65535.0f; }

// Tileable value noise over the cell: the lattice wraps at the cell's size.
float wrapNoise(int seed, float x, float y, int period) {
    int px = W / period, py = std::max(1, H / period);
    float fx = x / float(period), fy = y / float(period);
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto v = [&](int i, int j) { return unitHash(seed, ((i % px) + px) % px, ((j % py) + py) % py); };
    float a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * tx;
    float b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * tx;
    return a + (b - a) * ty;
}

struct Cellular {
    float f1, f2;
    int id;
    float dx, dy;  // offset from the nearest seed
};

// Worley cells on a wrapping 16 px grid (4 × 3 per tile): the stones of a wall.
Cellular stones(int seed, int x, int y, int size) {
    int gx = W / size, gy = H / size;
    Cellular r{1e9f, 1e9f, 0, 0, 0};
    int cx = x / size, cy = y / size;
    for (int j = cy - 1; j <= cy + 1; ++j)
        for (int i = cx - 1; i <= cx + 1; ++i) {
            int wi = ((i % gx) + gx) % gx, wj = ((j % gy) + gy) % gy;
            float sx = float(i * size) + 2 + unitHash(seed, wi, wj) * float(size - 4);
            float sy = float(j * size) + 2 + unitHash(seed + 7, wi, wj) * float(size - 4);
            float d = std::hypot(float(x) + 0.5f - sx, (float(y) + 0.5f - sy) * 1.25f);
            if (d < r.f1) {
                r.f2 = r.f1;
                r.f1 = d;
                r.id = wj * gx + wi;
                r.dx = float(x) - sx;
                r.dy = float(y) - sy;
            } else if (d < r.f2) {
                r.f2 = d;
            }
        }
    return r;
}

// Light level 0–1 of the body at a tile pixel, by the group's surface.
float bodyLight(const GroupStyle& s, int group, int x, int y, float& edge) {
    edge = 0;
    float grain = wrapNoise(group * 31, float(x), float(y), 8) * 0.12f - 0.06f;
    switch (s.surface) {
        case Surface::metal:
        case Surface::circuit: {
            int px = x % 32, py = y % 24;
            if (px == 0 || py == 0) edge = 1;
            float t = 0.5f + grain * 0.3f;
            if (px == 1 || py == 1) t += 0.25f;
            if (px == 31 || py == 23) t -= 0.2f;
            if ((px == 4 || px == 27) && (py == 4 || py == 19)) t += 0.35f;  // rivets
            return t;
        }
        case Surface::brick: {
            int row = y / 12;
            int shift = (row % 2) * 16;
            int bx = (x + shift) % 32, by = y % 12;
            if (bx == 0 || by == 0) edge = 1;
            float t = 0.5f + grain + (unitHash(group, (x + shift) / 32, row) - 0.5f) * 0.15f;
            if (bx == 1 || by == 1) t += 0.2f;
            if (bx == 31 || by == 11) t -= 0.15f;
            return t;
        }
        case Surface::columns: {
            int col = x / 16;
            int cx = x % 16;
            int breakY = int(unitHash(group, col, 3) * 40) + 4;
            if (cx == 0 || y == breakY) edge = 1;
            float t = 0.45f + grain + (unitHash(group, col, 1) - 0.5f) * 0.15f;
            if (cx == 1 || y == breakY + 1) t += 0.25f;
            if (cx >= 13) t -= 0.12f;
            return t;
        }
        default: {
            int size = s.surface == Surface::ice ? 24 : 16;
            Cellular c = stones(group * 131, x, y, size);
            if (c.f2 - c.f1 < 1.6f) {
                edge = 1;
                return 0.1f;
            }
            float t = 0.45f + (unitHash(group, c.id, 9) - 0.5f) * 0.18f + grain;
            t -= (c.dx + c.dy) * (s.surface == Surface::ice ? 0.02f : 0.028f);
            if (c.f2 - c.f1 < 3.2f && (c.dx + c.dy) < 0) t += 0.18f;
            return t;
        }
    }
}

void paintBody(Canvas& c, int ox, int oy, int w, int h, int group, float brightness) {
    const GroupStyle& s = groupStyle(group);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float edge;
            float t = bodyLight(s, group, x % W, y % H, edge) + brightness;
            c.set(ox + x, oy + y, s.rock.shade(edge > 0 ? 0.05f : t, ox + x, oy + y));
        }
}

// Depth of the ragged edge at position p along a side: 0–3 px eaten away.
int ragged(int group, int side, int p) {
    float n = wrapNoise(group * 17 + side * 5, float(p), float(side), 8);
    return int(n * 4.0f);
}

void details(Canvas& c, int ox, int oy, int group, int variant) {
    const GroupStyle& s = groupStyle(group);
    Rng rng(uint64_t(group) * 977 + uint64_t(variant) * 31);
    const Ramp& glow = glowRamp(group == 5 ? 3 : group == 6 ? 2 : group == 3 ? 1 : group == 8 ? 1 : group == 9 ? 0 : 0);
    switch (variant) {
        case 1: {  // a crack
            int x = rng.range(14, 48), y = rng.range(10, 20);
            for (int i = 0; i < 18; ++i) {
                c.set(ox + x, oy + y, s.rock[0]);
                c.set(ox + x + 1, oy + y, s.rock[4]);
                x += rng.range(-1, 1);
                y += 1;
                if (y > 40) break;
            }
            break;
        }
        case 2:
        case 3: {  // ore specks or embedded crystals
            for (int i = 0; i < (variant == 2 ? 9 : 4); ++i) {
                int x = rng.range(8, 54), y = rng.range(8, 38);
                int r = variant == 2 ? 1 : 3;
                for (int yy = -r; yy <= r; ++yy)
                    for (int xx = -r; xx <= r; ++xx)
                        if (std::abs(xx) + std::abs(yy) <= r) c.set(ox + x + xx, oy + y + yy, glow.shade(0.5f + 0.15f * float(-xx - yy), x + xx, y + yy));
                c.set(ox + x - 1, oy + y - 1, glow[4]);
            }
            break;
        }
        case 4: {  // a fossil spiral
            float cx = float(rng.range(20, 44)), cy = float(rng.range(16, 30));
            for (float a = 0; a < 12.0f; a += 0.15f) {
                float r = 1.0f + a * 0.7f;
                c.set(ox + int(cx + std::cos(a) * r), oy + int(cy + std::sin(a) * r * 0.8f), s.rock[4]);
            }
            break;
        }
        case 5: {  // a darker patch with pebbles
            for (int i = 0; i < 14; ++i) {
                int x = rng.range(6, 56), y = rng.range(6, 40);
                c.set(ox + x, oy + y, s.rock[0]);
                c.set(ox + x + 1, oy + y, s.rock[1]);
                c.set(ox + x, oy + y - 1, s.rock[4]);
            }
            break;
        }
        case 6: {  // a geode of the group's crystal
            float cx = 32, cy = 24;
            for (int y = 10; y < 40; ++y)
                for (int x = 16; x < 48; ++x) {
                    float d = std::hypot((float(x) - cx) / 15.0f, (float(y) - cy) / 13.0f);
                    if (d < 0.75f) c.set(ox + x, oy + y, glow.shade(0.9f - d + ((x + y) % 5 == 0 ? 0.2f : 0.0f), x, y));
                    else if (d < 1.0f) c.set(ox + x, oy + y, s.rock[d < 0.85f ? 0 : 4]);
                }
            break;
        }
        case 7: {  // an embedded vent
            c.fillRect(ox + 18, oy + 14, 28, 20, s.rock[0]);
            for (int y = 16; y < 32; y += 4) c.fillRect(ox + 20, oy + y, 24, 2, metalRamp()[2]);
            c.rect(ox + 18, oy + 14, 28, 20, metalRamp()[3]);
            break;
        }
        case 8: {  // glowing runes
            for (int i = 0; i < 3; ++i) {
                int x = 14 + i * 14, y = 18;
                c.line(ox + x, oy + y, ox + x + 6, oy + y + 10, glow[3]);
                c.line(ox + x + 6, oy + y, ox + x, oy + y + 10, glow[2]);
                c.set(ox + x + 3, oy + y + 5, glow[4]);
            }
            break;
        }
        default: break;
    }
}

// The top of an exposed block: snow, grass, sand, crystal crust or plating, over a rim of light.
void paintCap(Canvas& c, int ox, int oy, int group, int variant, int depthBase) {
    const GroupStyle& s = groupStyle(group);
    for (int x = 0; x < W; ++x) {
        int depth = depthBase + int(wrapNoise(group * 3 + 1, float(x), 0, 8) * 4.0f);
        for (int y = 0; y < depth; ++y) {
            float t = 1.0f - float(y) / float(depth) * 0.8f;
            if (s.surface == Surface::metal) {
                bool stripe = ((x + y) / 6) % 2 == 0;
                c.set(ox + x, oy + y, y >= depth - 1 ? s.rock[0] : stripe ? s.cap.shade(t, x, y) : s.cap[0]);
            } else {
                c.set(ox + x, oy + y, y == depth - 1 ? s.cap[0] : s.cap.shade(t, ox + x, oy + y));
            }
        }
        c.set(ox + x, oy, s.cap[3]);
    }
    Rng rng(uint64_t(group) * 53 + uint64_t(variant));
    if (variant >= 1) {
        for (int i = 0; i < 5 + variant * 2; ++i) {
            int x = rng.range(3, 60);
            int h = rng.range(2, 5);
            for (int y = 0; y < h; ++y) c.set(ox + x, oy + depthBase + 2 + y, s.cap[y < 2 ? 2 : 1]);
            if (group == 5 || group == 1) {
                c.set(ox + x, oy + 1, glowRamp(group == 5 ? 3 : 0)[4]);
                c.set(ox + x + 1, oy + 2, glowRamp(group == 5 ? 3 : 0)[2]);
            }
        }
    }
}

}  // namespace

void paintRockBody(Canvas& c, int ox, int oy, int w, int h, int group, float brightness) {
    paintBody(c, ox, oy, w, h, group, brightness);
}

void paintRock(Canvas& c, int ox, int oy, int group, uint8_t e, int variant) {
    const GroupStyle& s = groupStyle(group);
    paintBody(c, ox, oy, W, H, group, 0);
    bool up = e & 1, down = e & 2, left = e & 4, right = e & 8;
    if (!up && !down && !left && !right) {
        details(c, ox, oy, group, variant);
        return;
    }
    details(c, ox, oy, group, variant >= 6 ? 0 : variant % 3 == 1 ? 1 : 0);
    // Ragged open sides: eaten pixels become empty, the new edge is rimmed by the light.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            bool cut = (left && x < ragged(group, 1, y)) || (right && W - 1 - x < ragged(group, 2, y)) ||
                       (down && H - 1 - y < ragged(group, 3, x));
            if (cut) c.clear(ox + x, oy + y);
        }
    if (up) paintCap(c, ox, oy, group, variant, s.surface == Surface::metal || s.surface == Surface::circuit ? 6 : 7);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!c.filled(ox + x, oy + y)) continue;
            bool openLeft = left && !c.filled(ox + x - 1, oy + y) && x > 0;
            bool openLeftEdge = left && x == 0;
            bool openRight = right && (x == W - 1 || !c.filled(ox + x + 1, oy + y));
            bool openDown = down && (y == H - 1 || !c.filled(ox + x, oy + y + 1));
            if (openLeft || openLeftEdge) c.set(ox + x, oy + y, up && y < 8 ? s.cap[3] : s.rock[5]);
            else if (openRight) c.set(ox + x, oy + y, colours::outline);
            else if (openDown) c.set(ox + x, oy + y, colours::outline);
            else if (right && (x == W - 2 || !c.filled(ox + x + 2, oy + y))) c.set(ox + x, oy + y, s.rock[1]);
            else if (down && (y == H - 2 || !c.filled(ox + x, oy + y + 2))) c.set(ox + x, oy + y, s.rock[1]);
        }
    if (down && (variant == 1 || variant == 2)) {
        // Drips of the group's crust along the underside.
        Rng rng(uint64_t(group) * 71 + uint64_t(variant));
        for (int i = 0; i < 6; ++i) {
            int x = rng.range(4, 58), len = rng.range(3, 8);
            for (int y = 0; y < len; ++y) c.set(ox + x, oy + H - 6 - len + y, s.cap[y < len - 1 ? 2 : 3]);
        }
    }
}

void paintLedge(Canvas& c, int ox, int oy, int group, int variant) {
    const GroupStyle& s = groupStyle(group);
    int thickness = 15;
    paintBody(c, ox, oy, W, thickness, group, 0.05f);
    paintCap(c, ox, oy, group, variant % 3, 5);
    for (int x = 0; x < W; ++x) {
        int under = 2 + ragged(group, 4, x);
        for (int y = thickness - under; y < thickness; ++y) c.clear(ox + x, oy + y);
        for (int y = thickness - under - 1; y < thickness + 1; ++y)
            if (c.filled(ox + x, oy + y) && !c.filled(ox + x, oy + y + 1)) c.set(ox + x, oy + y, colours::outline);
    }
    // Ends taper off for the end pieces.
    if (variant == 3 || variant == 4) {
        for (int y = 0; y < thickness; ++y)
            for (int k = 0; k < 6 - y / 2; ++k) c.clear(ox + (variant == 3 ? k : W - 1 - k), oy + thickness - 1 - y);
    }
    if (s.surface == Surface::metal || s.surface == Surface::circuit)
        for (int x = 4; x < W; x += 12) c.set(ox + x, oy + 8, s.accent);
}

void paintHanging(Canvas& c, int ox, int oy, int group, int variant) {
    const GroupStyle& s = groupStyle(group);
    Rng rng(uint64_t(group) * 1301 + uint64_t(variant) * 7);
    if (s.surface == Surface::metal || s.surface == Surface::circuit) {
        // Cables and a lamp.
        int lampX = 14 + variant * 14;
        for (int k = 0; k < 3; ++k) {
            int x0 = rng.range(2, 60);
            int sag = rng.range(6, 16);
            for (int x = 0; x < 20 && x0 + x < 64; ++x) {
                float t = float(x) / 19.0f;
                c.set(ox + x0 + x, oy + int(sag * 4 * t * (1 - t)), metalRamp()[1]);
            }
        }
        c.fillRect(ox + lampX, oy, 2, 14, metalRamp()[2]);
        c.fillRect(ox + lampX - 5, oy + 14, 12, 5, metalRamp()[3]);
        c.fillRect(ox + lampX - 3, oy + 19, 8, 2, s.accent);
        for (int y = 21; y < 30; ++y)
            for (int x = -6 - (y - 21); x <= 7 + (y - 21); ++x)
                if ((x + y) % 3 == 0) c.blend(ox + lampX + x, oy + y, s.accent, 0.0f);
        return;
    }
    int count = 3 + variant;
    for (int i = 0; i < count; ++i) {
        int x = 4 + (i * 57 / count) + rng.range(0, 6);
        int len = rng.range(10, 34);
        int width = rng.range(2, 5);
        for (int y = 0; y < len; ++y) {
            int half = std::max(0, width - y * width / len);
            for (int dx = -half; dx <= half; ++dx) {
                float t = 0.75f - float(dx) * 0.12f - float(y) / float(len) * 0.3f;
                Rgb col = s.surface == Surface::ice || group == 5 ? s.cap.shade(t, x + dx, y) : s.rock.shade(t, x + dx, y);
                if (group == 3) col = s.cap.shade(t * 0.8f, x + dx, y);  // vines
                c.set(ox + x + dx, oy + y, col);
            }
        }
        if (group == 6 || group == 10 || group == 8) c.set(ox + x, oy + len, s.accent);
    }
    outline(c, colours::outline);
}

void paintBackWall(Canvas& c, int ox, int oy, int group, int variant) {
    const GroupStyle& s = groupStyle(group);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float n = wrapNoise(group * 41 + variant, float(x), float(y), 16);
            float fade = float(y) / float(H);
            if (n < 0.25f + fade * 0.6f) continue;
            float edge;
            float t = bodyLight(s, group, x, y, edge) * 0.35f;
            c.set(ox + x, oy + y, s.rock.shade(t, ox + x, oy + y));
        }
}

void paintPillar(Canvas& c, int ox, int oy, int group) {
    const GroupStyle& s = groupStyle(group);
    for (int y = 0; y < H; ++y)
        for (int x = 20; x < 44; ++x) {
            float t = 0.15f + 0.35f * (1.0f - std::fabs(float(x) - 28.0f) / 16.0f);
            if ((y % 16) == 0) t -= 0.1f;
            c.set(ox + x, oy + y, s.rock.shade(t, x, y));
        }
}

}  // namespace assetgen
