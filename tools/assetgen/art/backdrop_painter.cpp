#include "art/backdrop_painter.h"

#include <algorithm>
#include <cmath>

#include "art/palette.h"
#include "art/stone_field.h"
#include "art/tile_texture.h"
#include "world/tile_catalog.h"

namespace assetgen {
namespace {

constexpr int W = tileW, H = tileH;

// Five shades well below the group's rock: the wall is seen in the dark behind the lit foreground.
Ramp wallRamp(const GroupStyle& s) {
    Rgb base = s.rock[0], mid = s.rock[1], lit = s.rock[2];
    // The darkest groups are lifted a little so that their wall still shows on black.
    float lift = (int(base.r) + base.g + base.b) < 60 ? 0.35f : 0.0f;
    return Ramp{mix(colours::deep, base, 0.45f + lift), mix(colours::deep, base, 0.85f), mix(base, mid, 0.45f + lift),
                mix(mid, lit, 0.2f + lift * 0.5f), mix(mid, lit, 0.65f)};
}

bool built(const GroupStyle& s) { return s.surface == Surface::metal || s.surface == Surface::circuit || s.surface == Surface::brick; }

struct WallPixel {
    float light;       // 0–1 on the wall ramp
    Rgb glow{};        // a faint coloured glint painted instead, where glowing is set
    bool glowing = false;
};

// Big boulders (the stone field at half the rock's density), with each group's own touch.
WallPixel naturalWall(const GroupStyle& s, int group, int look, int x, int y) {
    const StoneField& field = stoneField(group * 733 + 5, 2, 2, look);
    const StoneSample& st = field.at(x, y);
    float grain = wrapNoise(group * 97 + 1, float(x), float(y), 4) * 0.1f - 0.05f;
    if (st.f2 - st.f1 < 1.3f) return {0.04f};
    float t = 0.42f + (unitHash(group, st.id, 31 + (st.interior ? look : 0)) - 0.5f) * 0.18f + grain;
    t -= (st.dx + st.dy) * 0.01f;
    if (st.f2 - st.f1 < 2.6f && st.dx + st.dy < 0) t += 0.12f;
    switch (group) {
        case 1:  // ice: light falls through in vertical streaks
            t += (wrapNoise(11, float(x), 0, 4) - 0.5f) * 0.22f;
            break;
        case 3:  // moss: dark green patches
            if (wrapNoise(group * 7, float(x), float(y), 16) > 0.62f && st.f2 - st.f1 > 2.0f)
                return {t, mix(s.cap[0], colours::deep, 0.45f + 0.2f * float((x + y) % 2)), true};
            break;
        case 4:  // ochre: strata
            t += std::sin(float(y) * 6.2831853f / 24.0f) * 0.07f;
            break;
        case 5:  // amethyst: glints of crystal
            if (st.interior && unitHash(x, y, group + look) > 0.994f) return {t, mix(s.accent, colours::deep, 0.45f), true};
            break;
        case 6:  // ember: some cracks still glow
            if (st.f2 - st.f1 < 1.9f && wrapNoise(group * 3, float(x), float(y), 16) > 0.6f)
                return {t, mix(s.accent, colours::deep, 0.55f), true};
            break;
        case 10: {  // basalt: distant columns
            int col = x / 16, cx = x % 16;
            int breakY = int(unitHash(group, col, 7 + look) * 40.0f) + 4;
            if (cx == 0 || y == breakY) return {0.04f};
            t = 0.4f + (unitHash(group, col, 2) - 0.5f) * 0.16f + grain;
            if (cx == 1 || y == breakY + 1) t += 0.16f;
            if (cx >= 13) t -= 0.1f;
            break;
        }
        default: break;
    }
    return {t};
}

// Wall plating, circuit boards and carved blocks: seams on a grid that divides the tile, so any look joins.
WallPixel builtWall(const GroupStyle& s, int group, int look, int x, int y) {
    float grain = wrapNoise(group * 97 + 1, float(x), float(y), 4) * 0.08f - 0.04f;
    switch (s.surface) {
        case Surface::metal: {
            int px = x % 32;
            if (px == 0 || y == 0) return {0.04f};
            float t = 0.36f + grain + (1.0f - float(y) / float(H)) * 0.1f;
            if (px == 1 || y == 1) t = 0.58f;
            if (px == 31 || y == H - 1) t = 0.18f;
            if (y == 16 || y == 32) t -= 0.1f;
            if ((px == 5 || px == 26) && (y == 6 || y == 41)) t = 0.7f;
            if ((px == 5 || px == 26) && (y == 7 || y == 42)) t = 0.12f;
            return {t};
        }
        case Surface::circuit: {
            float t = 0.3f + grain;
            bool trace = y == 10 || y == 34 || x == 20 || (x == 52 && y > 10 && y < 34);
            bool under = y == 11 || y == 35 || x == 21 || (x == 53 && y > 10 && y < 34);
            if (trace) t = 0.56f;
            else if (under) t = 0.12f;
            for (int jx : {20, 52})
                for (int jy : {10, 34})
                    if (std::abs(x - jx) <= 1 && std::abs(y - jy) <= 1) return {t, mix(s.accent, colours::deep, 0.6f), true};
            return {t};
        }
        default: {  // brick: big sandstone blocks in a running bond
            int row = y / 24, shift = (row % 2) * 16;
            int bx = (x + shift) % 32, by = y % 24;
            if (bx == 0 || by == 0) return {0.04f};
            float t = 0.42f + grain + (unitHash(group, (x + shift) / 32, row) - 0.5f) * 0.12f;
            if (bx == 1 || by == 1) t += 0.14f;
            if (bx == 31 || by == 23) t -= 0.12f;
            return {t};
        }
    }
}

// What sets one look apart, kept clear of the border so that every look joins every other.
void lookDetails(Canvas& c, int ox, int oy, const GroupStyle& s, const Ramp& ramp, int group, int look) {
    if (look == 0) return;
    Rgb dark = ramp[0], lit = ramp[3];
    switch (s.surface) {
        case Surface::metal:
            if (look == 1) {  // a grille
                c.fillRect(ox + 38, oy + 14, 20, 18, ramp[0]);
                for (int y = 16; y < 31; y += 3) c.fillRect(ox + 39, oy + y, 18, 1, ramp[2]);
            } else {  // a dim lamp
                c.fillRect(ox + 14, oy + 18, 8, 6, ramp[3]);
                c.fillRect(ox + 15, oy + 24, 6, 2, mix(s.accent, colours::deep, 0.35f));
                for (int k = 0; k < 4; ++k) c.set(ox + 16 + k % 2 * 3, oy + 27 + k, mix(s.accent, colours::deep, 0.7f));
            }
            break;
        case Surface::circuit:
            if (look == 1) {  // a chip
                c.fillRect(ox + 28, oy + 17, 16, 12, ramp[1]);
                c.rect(ox + 28, oy + 17, 16, 12, ramp[3]);
                for (int k = 0; k < 4; ++k) {
                    c.set(ox + 30 + 4 * k, oy + 16, ramp[3]);
                    c.set(ox + 30 + 4 * k, oy + 29, ramp[3]);
                }
            } else {  // a resting node
                c.fillCircle(36.5f + float(ox), 22.5f + float(oy), 3, mix(s.accent, colours::deep, 0.5f));
                c.set(ox + 35, oy + 21, mix(s.accent, colours::white, 0.1f));
            }
            break;
        case Surface::brick: {  // carved signs
            int cx = ox + (look == 1 ? 20 : 40), cy = oy + 12;
            if (look == 1) {
                c.line(cx - 5, cy + 6, cx + 5, cy + 6, dark);
                c.line(cx - 5, cy + 6, cx, cy, dark);
                c.line(cx + 5, cy + 6, cx, cy, dark);
                c.set(cx, cy + 3, lit);
            } else {
                c.line(cx, cy, cx, cy + 12, dark);
                c.line(cx - 4, cy + 4, cx + 4, cy + 4, dark);
                c.fillCircle(float(cx) + 0.5f, float(cy) - 2.0f, 2, dark);
                c.line(cx + 1, cy + 1, cx + 1, cy + 12, lit);
            }
            break;
        }
        default:
            if (look == 2 && group != 10) {  // a dark fissure
                int x = 26, y = 14;
                for (int i = 0; i < 20; ++i) {
                    c.set(ox + x, oy + y, dark);
                    if (i % 3 == 0) c.set(ox + x + 1, oy + y, ramp[1]);
                    x += int(unitHash(group, i, look) * 3.0f) - 1;
                    ++y;
                }
            }
            break;
    }
}

// How far an edge bordering black is eaten away at position p along it.
int bottomCut(const GroupStyle& s, int group, int x) {
    if (built(s)) return 7;
    int cut = 5 + int(wrapNoise(group * 19 + 3, float(x), 0, 8) * 7.0f);
    // Points of rock hang lower here and there.
    for (int k = 0; k < 3; ++k) {
        int tip = (int(unitHash(group, k, 5) * 18.0f) + k * 21) % W;
        int d = std::min(std::abs(x - tip), W - std::abs(x - tip));
        cut = std::min(cut, 1 + d * 3 / 2);
    }
    return cut;
}

int sideCut(const GroupStyle& s, int group, int side, int y) {
    if (built(s)) return 6;
    return 3 + int(wrapNoise(group * 23 + side, 0, float(y), 8) * 7.0f);
}

}  // namespace

void paintBackdropBody(Canvas& c, int ox, int oy, int group, int look) {
    paintBackdrop(c, ox, oy, group, 0, look);
}

void paintBackdrop(Canvas& c, int ox, int oy, int group, uint8_t blackSides, int look) {
    const GroupStyle& s = groupStyle(group);
    Ramp ramp = wallRamp(s);
    bool down = blackSides & orbworld::exposedDown, left = blackSides & orbworld::exposedLeft, right = blackSides & orbworld::exposedRight;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Distance to the nearest edge that borders black: the wall ends there and darkens toward it.
            int toEdge = 99;
            if (down) toEdge = std::min(toEdge, H - 1 - bottomCut(s, group, x) - y);
            if (left) toEdge = std::min(toEdge, x - sideCut(s, group, 1, y));
            if (right) toEdge = std::min(toEdge, W - 1 - sideCut(s, group, 2, y) - x);
            if (toEdge < 0) continue;
            WallPixel p = built(s) ? builtWall(s, group, look, x, y) : naturalWall(s, group, look, x, y);
            if (toEdge == 0) {
                c.set(ox + x, oy + y, built(s) ? ramp[3] : ramp[0]);
            } else if (built(s) && toEdge == 1) {
                c.set(ox + x, oy + y, ramp[0]);
            } else if (p.glowing) {
                c.set(ox + x, oy + y, p.glow);
            } else {
                if (toEdge < 5) p.light -= 0.1f * float(5 - toEdge);
                c.set(ox + x, oy + y, ramp.shade(p.light, ox + x, oy + y));
            }
        }
    if (!down && !left && !right) lookDetails(c, ox, oy, s, ramp, group, look);
}

}  // namespace assetgen
