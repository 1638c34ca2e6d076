#include "art/backdrop_painter.h"

#include <algorithm>
#include <cmath>

#include "art/palette.h"
#include "art/rock_painter.h"
#include "art/stone_field.h"
#include "art/tile_texture.h"
#include "world/tile_catalog.h"

namespace assetgen {
namespace {

constexpr int W = tileW, H = tileH;
constexpr float tau = 6.2831853f;

// Five shades well below the group's rock: the wall is seen in the dark behind the lit foreground.
Ramp wallRamp(const GroupStyle& s) {
    Rgb base = s.rock[0], mid = s.rock[1], lit = s.rock[2];
    // The darkest groups are lifted a little so that their wall still shows on black.
    float lift = (int(base.r) + base.g + base.b) < 60 ? 0.3f : 0.0f;
    return Ramp{mix(colours::deep, base, 0.5f + lift), mix(colours::deep, base, 0.9f), mix(base, mid, 0.5f + lift),
                mix(mid, lit, 0.25f + lift * 0.5f), mix(mid, lit, 0.7f)};
}

bool built(const GroupStyle& s) { return s.surface == Surface::metal || s.surface == Surface::circuit || s.surface == Surface::brick; }

// A pixel of the wall: a light level on the wall ramp, or a colour of its own (glows, moss, crystals).
struct WallPixel {
    float light = 0.4f;
    bool coloured = false;
    Rgb colour{};
};
WallPixel lit(float t) { return WallPixel{t, false, {}}; }
WallPixel tinted(Rgb c) { return WallPixel{0, true, c}; }

float grain(int group, int x, int y) { return wrapNoise(group * 97 + 1, float(x), float(y), 4) * 0.08f - 0.04f; }

// Boulders twice the size of the foreground's stones, joined by soft cracks.
WallPixel boulders(int group, int look, int x, int y, float& crack) {
    const StoneSample& st = stoneField(group * 733 + 5, 2, 2, look).at(x, y);
    crack = st.f2 - st.f1;
    if (crack < 1.3f) return lit(0.1f);
    float t = 0.45f + (unitHash(group, st.id, 31 + (st.interior ? look : 0)) - 0.5f) * 0.16f + grain(group, x, y);
    t -= (st.dx + st.dy) * 0.008f;
    if (crack < 2.4f && st.dx + st.dy < 0) t += 0.1f;
    return lit(t);
}

// Frost: a curtain of frozen falls, columns of ice that sway a little as they run down.
WallPixel frozenFalls(int group, int look, int x, int y) {
    static const int edges[6] = {0, 11, 26, 38, 53, W};
    float sway = std::sin(tau * float(y) / float(H) + 1.3f) * 1.6f;
    float fx = std::fmod(float(x) - sway + float(W), float(W));
    int column = 0;
    while (fx >= float(edges[column + 1])) ++column;
    float u = (fx - float(edges[column])) / float(edges[column + 1] - edges[column]);
    if (u < 0.06f) return lit(0.08f);
    float t = 0.34f + 0.3f * (1.0f - u) * (1.0f - u) + (unitHash(group, column, 3) - 0.5f) * 0.1f + grain(group, x, y);
    t += (wrapNoise(group * 13 + column, float(x), float(y), 8) - 0.5f) * 0.14f;
    // Rime glints, placed by look away from the border.
    if (look > 0 && x > 8 && x < 56 && y > 6 && y < 42 && unitHash(x, y, 700 + look) > 0.993f) return tinted(rgb(150, 200, 235));
    return lit(t);
}

// Slate: flat slabs in layers, each layer split by its own joints.
WallPixel slabs(int group, int look, int x, int y) {
    static const int layers[6] = {0, 9, 17, 28, 36, 48};
    int layer = 0;
    while (y >= layers[layer + 1]) ++layer;
    int top = layers[layer], bottom = layers[layer + 1];
    if (y == top) return lit(0.08f);
    float t = 0.42f + (unitHash(group, layer, 5) - 0.5f) * 0.14f + grain(group, x, y);
    if (y == top + 1) t += 0.16f;
    if (y == bottom - 1) t -= 0.1f;
    for (int k = 0; k < 2; ++k) {
        // Joints move with the look inside the tile; at its border every look has the same.
        bool inner = layer > 0 && layer < 4;
        int joint = 6 + k * 32 + int(unitHash(group, layer * 2 + k, inner ? 9 + look : 9) * 20.0f);
        if (x == joint) return lit(0.1f);
        if (x == joint + 1) t += 0.12f;
    }
    return lit(t);
}

// Ochre: sandstone laid down in wavy strata.
WallPixel strata(int group, int look, int x, int y) {
    float wave = std::sin(tau * float(x) / float(W) * 2.0f + 0.7f) * 2.0f + std::sin(tau * float(x) / float(W) + 2.0f) * 1.5f;
    float fy = float(y) + wave;
    float band = fy / 8.0f;
    int index = int(std::floor(band));
    float within = band - float(index);
    float t = 0.36f + (unitHash(group, ((index % 6) + 6) % 6, 4) - 0.5f) * 0.24f + grain(group, x, y);
    if (within < 0.12f) t -= 0.16f;
    else if (within < 0.26f) t += 0.08f;
    // Pebbles set in the rock, by look.
    if (look > 0 && x > 8 && x < 56 && y > 6 && y < 42) {
        for (int k = 0; k < 4; ++k) {
            float px = 10 + unitHash(group, k, 60 + look) * 44, py = 8 + unitHash(group, k, 70 + look) * 32;
            float d = std::hypot(float(x) - px, (float(y) - py) * 1.4f);
            if (d < 2.2f) return lit(0.62f - d * 0.12f);
        }
    }
    return lit(t);
}

// Basalt: a row of distant columns, each a prism with a lit face and a shadowed one, jointed across.
WallPixel columnsFar(int group, int look, int x, int y) {
    int col = x / 16, cx = x % 16;
    if (cx == 15) return lit(0.05f);
    int joint = int(unitHash(group, col, 7 + (col == 0 || col == 3 ? 0 : look)) * 36.0f) + 6;
    if (y == joint) return lit(0.08f);
    float t = cx < 4 ? 0.58f : cx < 11 ? 0.42f : 0.26f;
    t += (unitHash(group, col, 2) - 0.5f) * 0.1f + grain(group, x, y);
    if (y == joint + 1) t += 0.1f;
    return lit(t);
}

// Circuit: a board whose traces run on an 8-pixel lattice that wraps around the tile.
WallPixel board(int group, int look, int x, int y) {
    auto link = [&](int i, int j, int dir) {
        int wi = ((i % 8) + 8) % 8, wj = ((j % 6) + 6) % 6;
        bool inner = wi > 0 && wi < 7 && wj > 0 && wj < 5 && (dir == 0 ? wi < 6 : wj < 4);
        return unitHash(group * 11 + dir, wi * 8 + wj, inner ? 3 + look : 3) > 0.55f;
    };
    int i = x / 8, j = y / 8, px = x % 8, py = y % 8;
    float t = 0.28f + grain(group, x, y);
    bool trace = (py == 4 && px >= 4 && link(i, j, 0)) || (py == 4 && px <= 4 && link(i - 1, j, 0)) ||
                 (px == 4 && py >= 4 && link(i, j, 1)) || (px == 4 && py <= 4 && link(i, j - 1, 1));
    bool pad = std::abs(px - 4) <= 1 && std::abs(py - 4) <= 1 && (link(i, j, 0) != link(i - 1, j, 0) || link(i, j, 1) != link(i, j - 1, 1));
    if (pad) return lit(0.66f);
    if (trace) return lit(0.54f);
    if ((py == 5 && px >= 4 && link(i, j, 0)) || (px == 5 && py >= 4 && link(i, j, 1))) return lit(0.14f);
    return lit(t);
}

// Steel: wall plating in tall panels with a lit lip and bolts.
WallPixel plating(int group, int x, int y) {
    int px = x % 32;
    if (px == 0 || y == 0) return lit(0.1f);
    float t = 0.38f + grain(group, x, y) + (1.0f - float(y) / float(H)) * 0.08f;
    if (px == 1 || y == 1) t = 0.56f;
    if (px == 31 || y == H - 1) t = 0.2f;
    if (y == 24) t -= 0.08f;
    if ((px == 5 || px == 26) && (y == 6 || y == 41)) t = 0.7f;
    if ((px == 5 || px == 26) && (y == 7 || y == 42)) t = 0.14f;
    return lit(t);
}

// Gold: big carved blocks in a running bond.
WallPixel blocks(int group, int x, int y) {
    int row = y / 24, shift = (row % 2) * 16;
    int bx = (x + shift) % 32, by = y % 24;
    if (bx == 0 || by == 0) return lit(0.08f);
    float t = 0.42f + grain(group, x, y) + (unitHash(group, (x + shift) / 32, row) - 0.5f) * 0.12f;
    if (bx == 1 || by == 1) t += 0.14f;
    if (bx == 31 || by == 23) t -= 0.12f;
    return lit(t);
}

WallPixel wallPixel(const GroupStyle& s, int group, int look, int x, int y) {
    switch (group) {
        case 1: return frozenFalls(group, look, x, y);
        case 2: return slabs(group, look, x, y);
        case 4: return strata(group, look, x, y);
        case 7: return plating(group, x, y);
        case 8: return board(group, look, x, y);
        case 9: return blocks(group, x, y);
        case 10: return columnsFar(group, look, x, y);
        default: break;
    }
    float crack;
    WallPixel p = boulders(group, look, x, y, crack);
    if (group == 3 && crack > 2.0f && wrapNoise(group * 7, float(x), float(y), 16) > 0.6f)  // moss
        return tinted(mix(s.cap[0], colours::deep, 0.5f + 0.15f * float((x + y) % 2)));
    if (group == 5 && look > 0 && crack > 2.5f && unitHash(x, y, group + look) > 0.994f)  // crystal glints
        return tinted(mix(s.accent, colours::deep, 0.4f));
    if (group == 6 && crack < 1.9f && wrapNoise(group * 3, float(x), float(y), 16) > 0.62f)  // cracks that still glow
        return tinted(mix(s.accent, colours::deep, 0.55f));
    return p;
}

// Marks that set a look apart, kept clear of the border so that every look joins every other.
void lookDetails(Canvas& c, int ox, int oy, const GroupStyle& s, const Ramp& ramp, int group, int look) {
    if (look == 0) return;
    Rgb dark = ramp[0];
    switch (group) {
        case 3:  // roots hanging down the wall
            for (int k = 0; k < 2 + look; ++k) {
                int x = 14 + k * 13, len = 10 + int(unitHash(group, k, look) * 20.0f);
                for (int y = 4; y < 4 + len; ++y) c.set(ox + x + (y / 7) % 2, oy + y, mix(s.cap[0], colours::deep, 0.35f));
                c.set(ox + x + ((3 + len) / 7) % 2, oy + 4 + len, mix(s.cap[1], colours::deep, 0.3f));
            }
            break;
        case 5:
        case 6: {  // a cluster of crystals
            const Ramp& g = glowRamp(group == 5 ? 3 : 2);
            int cx = ox + (look == 1 ? 22 : 42), cy = oy + 36;
            paintCrystal(c, cx - 5, cy, 8, 1, -2, g, 0.55f);
            paintCrystal(c, cx + 5, cy, 7, 1, 2, g, 0.55f);
            paintCrystal(c, cx, cy + 1, 13, 2, 0, g, 0.5f);
            break;
        }
        case 7:
            if (look == 1) {  // a grille
                c.fillRect(ox + 38, oy + 12, 18, 16, dark);
                for (int y = 14; y < 27; y += 3) c.fillRect(ox + 39, oy + y, 16, 1, ramp[2]);
            } else {  // a dim lamp
                c.fillRect(ox + 13, oy + 16, 8, 6, ramp[3]);
                c.fillRect(ox + 14, oy + 22, 6, 2, mix(s.accent, colours::deep, 0.35f));
            }
            break;
        case 8:
            if (look == 1) {  // a chip
                c.fillRect(ox + 27, oy + 18, 18, 12, ramp[1]);
                c.rect(ox + 27, oy + 18, 18, 12, ramp[3]);
                for (int k = 0; k < 4; ++k) c.fillRect(ox + 29 + 4 * k, oy + 16, 1, 2, ramp[3]);
            } else {  // a resting node
                c.fillCircle(float(ox) + 36.5f, float(oy) + 20.5f, 3, mix(s.accent, colours::deep, 0.5f));
                c.set(ox + 35, oy + 19, mix(s.accent, colours::white, 0.1f));
            }
            break;
        case 9: {  // carved signs
            int cx = ox + (look == 1 ? 16 : 46), cy = oy + 8;
            if (look == 1) {
                c.line(cx - 5, cy + 8, cx + 5, cy + 8, dark);
                c.line(cx - 5, cy + 8, cx, cy + 2, dark);
                c.line(cx + 5, cy + 8, cx, cy + 2, dark);
                c.set(cx, cy + 5, ramp[4]);
            } else {
                c.line(cx, cy + 2, cx, cy + 13, dark);
                c.line(cx - 4, cy + 6, cx + 4, cy + 6, dark);
                c.rect(cx - 2, cy - 2, 5, 4, dark);
            }
            break;
        }
        default: break;
    }
}

// How far an edge bordering black is eaten away at position p along it: natural walls end in a ragged
// line with points hanging lower, built ones in a straight trim.
int bottomCut(const GroupStyle& s, int group, int x) {
    if (built(s)) return 6;
    int cut = 8 + int(wrapNoise(group * 19 + 3, float(x), 0, 8) * 8.0f);
    for (int k = 0; k < 3; ++k) {
        int tip = (int(unitHash(group, k, 5) * 18.0f) + k * 21) % W;
        int d = std::min(std::abs(x - tip), W - std::abs(x - tip));
        cut = std::min(cut, 2 + d * 2);
    }
    return cut;
}

int sideCut(const GroupStyle& s, int group, int side, int y) {
    if (built(s)) return 5;
    return 3 + int(wrapNoise(group * 23 + side, 0, float(y), 8) * 7.0f);
}

}  // namespace

void paintBackdropBody(Canvas& c, int ox, int oy, int group, int look) { paintBackdrop(c, ox, oy, group, 0, look); }

void paintBackdrop(Canvas& c, int ox, int oy, int group, uint8_t blackSides, int look) {
    const GroupStyle& s = groupStyle(group);
    Ramp ramp = wallRamp(s);
    bool down = blackSides & orbworld::exposedDown, left = blackSides & orbworld::exposedLeft,
         right = blackSides & orbworld::exposedRight;
    bool trim = built(s);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Distance to the nearest edge that borders black: the wall ends there and darkens toward it.
            int toEdge = 99;
            if (down) toEdge = std::min(toEdge, H - 1 - bottomCut(s, group, x) - y);
            if (left) toEdge = std::min(toEdge, x - sideCut(s, group, 1, y));
            if (right) toEdge = std::min(toEdge, W - 1 - sideCut(s, group, 2, y) - x);
            if (toEdge < 0) continue;
            if (trim && toEdge <= 1) {
                c.set(ox + x, oy + y, toEdge == 0 ? ramp[0] : ramp[3]);
                continue;
            }
            if (!trim && toEdge == 0) {
                c.set(ox + x, oy + y, ramp[0]);
                continue;
            }
            WallPixel p = wallPixel(s, group, look, x, y);
            int fade = trim ? 4 : 10;
            if (toEdge < fade) p.light -= 0.45f * float(fade - toEdge) / float(fade);
            c.set(ox + x, oy + y, p.coloured && toEdge >= fade ? p.colour : ramp.shade(p.light, ox + x, oy + y));
        }
    if (!down && !left && !right) lookDetails(c, ox, oy, s, ramp, group, look);
}

}  // namespace assetgen
