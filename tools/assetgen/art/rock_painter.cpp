/*
 * Paints the rock tiles of the colour groups: a body shaded by the group's surface, plating marks
 * or one detail, ragged cut-outs on open sides, a cap on an open top and a lit or shadowed rim,
 * plus ledges, hanging growth and standing crystals. paintRock drives the main path. paintBody
 * fills the tile from bodyLight and panelMarks adds plating marks. A block open on no side then
 * gets details and stops, while any other is cut by ragged and underside, capped by paintCap and
 * rimmed. Random choices come from hashes, noise or an Rng keyed by group and look. paintLedge and
 * paintHanging draw their shapes on a separate canvas, lay the group's backdrop first and paste
 * the shapes over it.
 */
#include "art/rock_painter.h"

#include <algorithm>
#include <cmath>

#include "art/backdrop_painter.h"
#include "art/palette.h"
#include "art/stone_field.h"
#include "art/tile_texture.h"
#include "raster/shading.h"
#include "rng.h"

namespace assetgen {
namespace {

constexpr int W = tileW, H = tileH;

// Light level 0–1 of the body at a tile pixel, by the group's surface; edge marks the dark joints.
float bodyLight(const GroupStyle& s, int group, int look, int x, int y, bool& edge) {
    // Grain is the noise value times 0.12 minus 0.06, so a noise value of 0.5 adds nothing;
    // plating and circuits damp it further to 30%.
    edge = false;
    float grain = wrapNoise(group * 31, float(x), float(y), 8) * 0.12f - 0.06f;
    switch (s.surface) {
        case Surface::metal:
        case Surface::circuit: {
            // Plating is cut into 32 × 24 panels. Column and row 0 are joints, 1 catches light
            // (+0.25) and the last is shadowed (−0.2). Rivets at x 4 or 27 and y 4 or 19 add 0.35,
            // so the pixel (36, 28) is px 4, py 4, a rivet.
            int px = x % 32, py = y % 24;
            if (px == 0 || py == 0) edge = true;
            float t = 0.5f + grain * 0.3f;
            if (px == 1 || py == 1) t += 0.25f;
            if (px == 31 || py == 23) t -= 0.2f;
            if ((px == 4 || px == 27) && (py == 4 || py == 19)) t += 0.35f;  // rivets
            return t;
        }
        case Surface::brick: {
            // Bricks are 32 × 12 and every odd row is shifted by 16. At y = 13, x = 10 the row is
            // 1, so bx = 26 in brick column 0, whose shade varies by up to ±0.075 through
            // unitHash.
            int row = y / 12;
            int shift = (row % 2) * 16;
            int bx = (x + shift) % 32, by = y % 12;
            if (bx == 0 || by == 0) edge = true;
            float t = 0.5f + grain + (unitHash(group, (x + shift) / 32, row) - 0.5f) * 0.15f;
            if (bx == 1 || by == 1) t += 0.2f;
            if (bx == 31 || by == 11) t -= 0.15f;
            return t;
        }
        case Surface::columns: {
            // Breaks lie inside a column, so every look joins every other.
            int col = x / 16, cx = x % 16;
            // The break row depends on the look but the column's shade (key 1) does not, so looks
            // differ only in where columns break; the last three pixels of each column are darker.
            int breakY = int(unitHash(group, col, 3 + look) * 40) + 4;
            if (cx == 0 || y == breakY) edge = true;
            float t = 0.45f + grain + (unitHash(group, col, 1) - 0.5f) * 0.15f;
            if (cx == 1 || y == breakY + 1) t += 0.25f;
            if (cx >= 13) t -= 0.12f;
            return t;
        }
        default: {
            bool ice = s.surface == Surface::ice;
            // Stone and ice read a stone-field sample; where the gap f2 − f1 is under 1.6 the
            // pixel is a joint and is returned dark at once.
            const StoneSample& st = stoneField(group * 131, ice ? 3 : 4, ice ? 2 : 3, look).at(x, y);
            if (st.f2 - st.f1 < 1.6f) {
                edge = true;
                return 0.1f;
            }
            // Stones not marked interior use the same hash key for every look, so only interior
            // stones change shade between looks. The dx + dy slope then darkens one side, and a
            // band within 3.2 of a joint on the negative side is lifted by 0.18.
            float t = 0.45f + (unitHash(group, st.id, st.interior ? 9 + look * 13 : 9) - 0.5f) * 0.18f + grain;
            t -= (st.dx + st.dy) * (ice ? 0.02f : 0.028f);
            if (st.f2 - st.f1 < 3.2f && (st.dx + st.dy) < 0) t += 0.18f;
            return t;
        }
    }
}

void paintBody(Canvas& c, int ox, int oy, int w, int h, int group, int look, float brightness) {
    const GroupStyle& s = groupStyle(group);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool edge;
            float t = bodyLight(s, group, look, x % W, y % H, edge) + brightness;
            // Joints ignore t and take a fixed 0.05, so the brightness offset never lightens them.
            c.set(ox + x, oy + y, s.rock.shade(edge ? 0.05f : t, ox + x, oy + y));
        }
}

// Depth of the ragged edge at position p along a side: 0–3 px eaten away.
int ragged(int group, int side, int p) { return int(wrapNoise(group * 17 + side * 5, float(p), float(side), 8) * 4.0f); }

// Group 5 glows in hue 3, group 6 in hue 2, groups 3 and 8 in hue 1 and every other group in hue
// 0.
const Ramp& crystalRamp(int group) { return glowRamp(group == 5 ? 3 : group == 6 ? 2 : group == 3 || group == 8 ? 1 : 0); }

// Looks 3 and 4 of a block open on no side carry a mark; the others differ in their stones alone.
void details(Canvas& c, int ox, int oy, int group, int look) {
    const GroupStyle& s = groupStyle(group);
    // Seeding with group and look gives each block look the same mark each time it is drawn.
    Rng rng(uint64_t(group) * 977 + uint64_t(look) * 31);
    const Ramp& glow = crystalRamp(group);
    if (look == 4) {  // a crack, or a dent in plating
        // The crack walks down one row per step, at most 22 steps and never past row 40, drifting
        // sideways by the Rng; a light pixel beside each dark one gives it an edge.
        int x = rng.range(18, 44), y = rng.range(8, 14);
        for (int i = 0; i < 22 && y < 40; ++i, ++y) {
            c.set(ox + x, oy + y, s.rock[0]);
            c.set(ox + x + 1, oy + y, s.rock[3]);
            x += rng.range(-1, 1);
        }
        return;
    }
    if (look != 3) return;
    switch (s.surface) {
        case Surface::ice:
        case Surface::columns: {  // embedded crystals
            for (int i = 0; i < 3; ++i) {
                int x = 16 + i * 14 + rng.range(-2, 2), y = rng.range(14, 32);
                // Each crystal is a diamond of taxicab radius 3 (25 pixels), brighter toward the
                // upper left through −xx − yy, with a peak pixel at its upper left; the three sit
                // near x 16, 30 and 44.
                for (int yy = -3; yy <= 3; ++yy)
                    for (int xx = -3; xx <= 3; ++xx)
                        if (std::abs(xx) + std::abs(yy) <= 3) c.set(ox + x + xx, oy + y + yy, glow.shade(0.5f + 0.15f * float(-xx - yy), x + xx, y + yy));
                c.set(ox + x - 1, oy + y - 1, glow[4]);
            }
            return;
        }
        case Surface::metal: {  // a vent
            // A dark 28 × 20 box holds four grille bars every 4 rows from y 16, and the frame is
            // drawn last over the box's edge.
            c.fillRect(ox + 18, oy + 14, 28, 20, s.rock[0]);
            for (int y = 16; y < 32; y += 4) c.fillRect(ox + 20, oy + y, 24, 2, metalRamp()[2]);
            c.rect(ox + 18, oy + 14, 28, 20, metalRamp()[3]);
            return;
        }
        case Surface::circuit: {  // a status panel
            const Ramp& m = metalRamp();
            c.fillRect(ox + 20, oy + 16, 24, 16, m[0]);
            c.rect(ox + 20, oy + 16, 24, 16, m[3]);
            c.fillRect(ox + 23, oy + 19, 18, 5, glowRamp(1)[0]);
            c.fillRect(ox + 24, oy + 21, 9, 1, glowRamp(1)[3]);
            for (int k = 0; k < 3; ++k) c.fillRect(ox + 24 + k * 6, oy + 27, 3, 2, glowRamp(k == 0 ? 4 : k == 1 ? 2 : 1)[3]);
            return;
        }
        case Surface::brick: {  // a glyph that glows
            int x = ox + 32, y = oy + 14;
            // A ring over a cross, each drawn dark first and then lined with the glow ramp's
            // brighter shades.
            c.fillCircle(float(x) + 0.5f, float(y) + 3.5f, 3.5f, s.rock[0]);
            c.fillCircle(float(x) + 0.5f, float(y) + 3.5f, 2, glow[2]);
            c.fillRect(x - 1, y + 7, 3, 13, s.rock[0]);
            c.fillRect(x - 6, y + 10, 13, 3, s.rock[0]);
            c.fillRect(x, y + 8, 1, 11, glow[3]);
            c.fillRect(x - 5, y + 11, 11, 1, glow[3]);
            return;
        }
        default: {
            if (group == 5 || group == 6) {  // a geode: a dark hollow lined with the group's crystal
                for (int y = 10; y < 40; ++y)
                    for (int x = 16; x < 48; ++x) {
                        // The ellipse has radii 14 and 12 around (32, 25). d < 0.82 is the hollow,
                        // 0.82–0.9 a dark lining and 0.9–1.0 a light rim; at (44, 25) d = 12 / 14
                        // ≈ 0.86, the lining.
                        float d = std::hypot((float(x) - 32) / 14.0f, (float(y) - 25) / 12.0f);
                        if (d < 0.82f) c.set(ox + x, oy + y, mix(s.rock[0], colours::deep, 0.5f));
                        else if (d < 1.0f) c.set(ox + x, oy + y, d < 0.9f ? s.rock[0] : s.rock[4]);
                    }
                const int crystals[5][4] = {{22, 33, 9, 2}, {27, 34, 13, 3}, {33, 34, 11, 2}, {38, 33, 8, 2}, {30, 33, 6, 1}};
                // Each row is x, base y, height and half-width. The lean (x − 30) / 4 gives −2 at
                // x 22 and 2 at x 38, tilting the outer crystals outward, while integer division
                // leaves the middle three upright.
                for (const auto& k : crystals) paintCrystal(c, ox + k[0], oy + k[1], k[2], k[3], (k[0] - 30) / 4, glow, 0);
            } else {  // a fossil shell
                float cx = float(rng.range(26, 38)), cy = float(rng.range(20, 28));
                // A spiral of about two turns whose radius grows from 1 to 10, squashed vertically
                // by 0.8; each light pixel has a dark one below right.
                for (float a = 0; a < 12.0f; a += 0.12f) {
                    float r = 1.0f + a * 0.75f;
                    int x = ox + int(cx + std::cos(a) * r), y = oy + int(cy + std::sin(a) * r * 0.8f);
                    c.set(x, y, s.rock[4]);
                    c.set(x + 1, y + 1, s.rock[1]);
                }
            }
            return;
        }
    }
}

// Plating and circuit blocks are four panels each; what each panel carries changes with the look, and
// stays inside the panel, so any look joins any other.
void panelMarks(Canvas& c, int ox, int oy, int group, int look) {
    const GroupStyle& s = groupStyle(group);
    bool circuit = s.surface == Surface::circuit;
    Rgb trace = mix(s.accent, s.rock[2], 0.7f), pad = mix(s.accent, s.rock[3], 0.45f);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            int x = ox + 32 * i, y = oy + 24 * j;
            // Most panels are plain; circuit boards carry more than plating.
            switch (hash3(group, j * 2 + i, look + 17) % (circuit ? 9 : 14)) {
                case 1:
                    if (circuit) {  // a trace turning a corner
                        c.fillRect(x + 6, y + 7, 17, 1, trace);
                        c.fillRect(x + 22, y + 7, 1, 10, trace);
                        c.fillRect(x + 5, y + 6, 3, 3, pad);
                        c.fillRect(x + 21, y + 16, 3, 3, pad);
                    } else {  // a vent slot
                        c.fillRect(x + 9, y + 10, 14, 3, s.rock[0]);
                        c.fillRect(x + 9, y + 13, 14, 1, s.rock[4]);
                    }
                    break;
                case 2:
                    if (circuit) {  // parallel traces
                        for (int k = 0; k < 3; ++k) c.fillRect(x + 8, y + 8 + 3 * k, 15, 1, trace);
                        c.fillRect(x + 22, y + 7, 3, 9, pad);
                    } else {  // a warning plate
                        c.fillRect(x + 11, y + 9, 9, 6, glowRamp(2)[2]);
                        c.fillRect(x + 13, y + 11, 5, 2, s.rock[0]);
                    }
                    break;
                case 3:
                    if (circuit) {  // vias
                        for (int k = 0; k < 6; ++k) c.set(x + 10 + 5 * (k % 3), y + 9 + 5 * (k / 3), pad);
                    } else {  // scratches
                        c.line(x + 8, y + 16, x + 16, y + 8, s.rock[4]);
                        c.line(x + 12, y + 17, x + 19, y + 10, s.rock[1]);
                    }
                    break;
                default: break;
            }
        }
}

// The top of an exposed block: snow, grass, sand, crystal crust or plating, over a rim of light. Looks
// 1 and 2 let the crust run down into the rock here and there.
void paintCap(Canvas& c, int ox, int oy, int group, int look, int depthBase) {
    const GroupStyle& s = groupStyle(group);
    for (int x = 0; x < W; ++x) {
        // Each column's cap depth is the base plus up to 4 px of noise. For any look above 0,
        // noise over 0.55 adds 14 px per unit, so 0.8 adds 3 px and the crust drips.
        int depth = depthBase + int(wrapNoise(group * 3 + 1, float(x), 0, 8) * 4.0f);
        if (look > 0) depth += int(std::max(0.0f, wrapNoise(group * 5 + look, float(x), 0, 4) - 0.55f) * 14.0f);
        for (int y = 0; y < depth; ++y) {
            // t falls from 1 at the top row to 1 − 0.8 × (depth − 1) / depth at the bottom, so the
            // cap darkens downward.
            float t = 1.0f - float(y) / float(depth) * 0.8f;
            if (s.surface == Surface::metal) {
                bool stripe = ((x + y) / 6) % 2 == 0;
                // Plating caps alternate 6 px diagonal stripes of shaded cap and cap[0] and close
                // with a rock[0] line; other caps end in a cap[0] line.
                c.set(ox + x, oy + y, y >= depth - 1 ? s.rock[0] : stripe ? s.cap.shade(t, x, y) : s.cap[0]);
            } else {
                c.set(ox + x, oy + y, y == depth - 1 ? s.cap[0] : s.cap.shade(t, ox + x, oy + y));
            }
        }
        // The top row is overwritten with the lightest cap shade after the column is filled.
        c.set(ox + x, oy, s.cap[3]);
    }
    if (group == 5 || group == 1) {  // glints in frost and crystal crust
        Rng rng(uint64_t(group) * 53 + uint64_t(look));
        // Groups 1 and 5 get 4 + 2 × look glints on rows 1 and 2, in hue 0 and hue 3 respectively.
        for (int i = 0; i < 4 + look * 2; ++i) {
            int x = rng.range(3, 60);
            c.set(ox + x, oy + 1, glowRamp(group == 5 ? 3 : 0)[4]);
            c.set(ox + x + 1, oy + 2, glowRamp(group == 5 ? 3 : 0)[2]);
        }
    }
}

// How much of the underside is eaten away: look 1 leaves short points of rock hanging down.
int underside(int group, int look, int x) {
    // Looks other than 1 use the plain ragged depth. Look 1 adds 3, then cuts down to the distance
    // from the nearest of four tips near 6, 22, 38 and 54 (plus up to 6). Rock reaches the bottom
    // at a tip and thins one pixel per step away, so two pixels from a tip the cut is at most 2.
    int cut = ragged(group, 3, x);
    if (look != 1) return cut;
    cut += 3;
    for (int k = 0; k < 4; ++k) {
        int tip = 6 + k * 16 + int(unitHash(group, k, 41) * 6.0f);
        cut = std::min(cut, std::abs(x - tip));
    }
    return cut;
}

}  // namespace

void paintCrystal(Canvas& c, int x, int y, int height, int halfWidth, int lean, const Ramp& glow, float dim) {
    auto shade = [&](int i) { return mix(glow[i], colours::deep, dim); };
    // The crystal grows upward from y at full half-width until the last 2 × halfWidth + 1 rows,
    // which narrow toward 0. With height 9 and halfWidth 2, rows 0–4 have half 2, rows 5–6 half 1
    // and rows 7–9 half 0.
    int taper = halfWidth * 2 + 1;
    for (int k = 0; k <= height; ++k) {
        // The centre shifts by lean × k / height and reaches the full lean at the top; max(1,
        // height) keeps a height of 0 from dividing by zero.
        int cx = x + lean * k / std::max(1, height);
        int half = k < height - taper ? halfWidth : halfWidth * (height - k) / taper;
        for (int dx = -half - 1; dx <= half + 1; ++dx) {
            // One extra pixel on each side and the whole top row form the rim. Inside, the left
            // faces take shade 3, the centre 4 and the right 1, all mixed toward deep by dim.
            bool rim = dx < -half || dx > half || k == height;
            c.set(cx + dx, y - k, rim ? mix(colours::outline, colours::deep, dim) : shade(dx < 0 ? 3 : dx == 0 ? 4 : 1));
        }
    }
}

void paintRock(Canvas& c, int ox, int oy, int group, uint8_t e, int look) {
    const GroupStyle& s = groupStyle(group);
    paintBody(c, ox, oy, W, H, group, look, 0);
    if (s.surface == Surface::metal || s.surface == Surface::circuit) panelMarks(c, ox, oy, group, look);
    // Bits 1, 2, 4 and 8 of e mark the open sides up, down, left and right.
    bool up = e & 1, down = e & 2, left = e & 4, right = e & 8;
    // A block open on no side keeps its full rectangle and gets its detail instead of cuts and a
    // cap.
    if (!up && !down && !left && !right) {
        details(c, ox, oy, group, look);
        return;
    }
    // Ragged open sides: eaten pixels become empty, the new edge is rimmed by the light.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Left and right cuts follow the noise along y and the bottom one follows underside;
            // pixels within these depths are cleared.
            bool cut = (left && x < ragged(group, 1, y)) || (right && W - 1 - x < ragged(group, 2, y)) ||
                       (down && H - 1 - y < underside(group, look, x));
            if (cut) c.clear(ox + x, oy + y);
        }
    // The cap is laid after cutting, with a base depth of 6 px for plating and circuits and 7 px
    // otherwise.
    if (up) paintCap(c, ox, oy, group, look, s.surface == Surface::metal || s.surface == Surface::circuit ? 6 : 7);
    // The rim pass runs last because it reads which pixels the cuts and cap left filled.
    // Left-facing edges get light (cap[3] in the top 8 rows under a cap), right and bottom edges
    // get the outline, and the pixel one further in gets rock[1].
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!c.filled(ox + x, oy + y)) continue;
            bool openLeft = left && (x == 0 || !c.filled(ox + x - 1, oy + y));
            bool openRight = right && (x == W - 1 || !c.filled(ox + x + 1, oy + y));
            bool openDown = down && (y == H - 1 || !c.filled(ox + x, oy + y + 1));
            if (openLeft) c.set(ox + x, oy + y, up && y < 8 ? s.cap[3] : s.rock[5]);
            else if (openRight || openDown) c.set(ox + x, oy + y, colours::outline);
            else if (right && (x == W - 2 || !c.filled(ox + x + 2, oy + y))) c.set(ox + x, oy + y, s.rock[1]);
            else if (down && (y == H - 2 || !c.filled(ox + x, oy + y + 2))) c.set(ox + x, oy + y, s.rock[1]);
        }
}

void paintLedge(Canvas& c, int ox, int oy, int group, int look, bool onBackdrop) {
    const GroupStyle& s = groupStyle(group);
    // The ledge is a 15 px slab on its own tile-sized canvas, so its cut underside can be read
    // back for the shadow.
    const int thickness = 15;
    Canvas ledge(W, H);
    paintBody(ledge, 0, 0, W, thickness, group, look, 0.05f);
    // look % 3 limits the cap's drip choice to looks 0–2.
    paintCap(ledge, 0, 0, group, look % 3, 5);
    for (int x = 0; x < W; ++x) {
        // Each column loses 2 plus its ragged depth from the slab's bottom, and its lowest
        // remaining pixel becomes the outline.
        int under = 2 + ragged(group, 4, x);
        for (int y = thickness - under; y < thickness; ++y) ledge.clear(x, y);
        for (int y = thickness - under - 1; y < thickness + 1; ++y)
            if (ledge.filled(x, y) && !ledge.filled(x, y + 1)) ledge.set(x, y, colours::outline);
    }
    if (s.surface == Surface::metal || s.surface == Surface::circuit)
        for (int x = 4; x < W; x += 12) ledge.set(x, 8, s.accent);
    if (onBackdrop) {
        // On a backdrop the wall goes down first. A checkerboard shadow then fills rows 11–17
        // wherever the ledge has no pixel, and the ledge is pasted last.
        paintBackdropBody(c, ox, oy, group, 0);
        // The ledge's shadow on the wall below it.
        for (int x = 0; x < W; ++x)
            for (int y = thickness - 4; y < thickness + 3; ++y)
                if (!ledge.filled(x, y) && (x + y) % 2 == 0) c.set(ox + x, oy + y, colours::deep);
    }
    c.paste(ledge, ox, oy);
}

void paintHanging(Canvas& c, int ox, int oy, int group, int look) {
    const GroupStyle& s = groupStyle(group);
    Rng rng(uint64_t(group) * 1301 + uint64_t(look) * 7);
    Canvas growth(W, H);
    if (s.surface == Surface::metal || s.surface == Surface::circuit) {
        // Cables and a lamp.
        int lampX = 20 + look * 22;
        for (int k = 0; k < 3; ++k) {
            int x0 = rng.range(2, 44);
            int sag = rng.range(6, 16);
            for (int x = 0; x < 20; ++x) {
                float t = float(x) / 19.0f;
                // 4t(1 − t) peaks at 1 halfway along, so each 20 px cable hangs down sag pixels at
                // its middle.
                growth.set(x0 + x, int(float(sag) * 4 * t * (1 - t)), metalRamp()[1]);
            }
        }
        growth.fillRect(lampX, 0, 2, 14, metalRamp()[2]);
        growth.fillRect(lampX - 5, 14, 12, 5, metalRamp()[3]);
        growth.fillRect(lampX - 3, 19, 8, 2, s.accent);
        paintBackdropBody(c, ox, oy, group, 0);
        // The lamp's light on the wall.
        for (int y = 21; y < 40; ++y)
            for (int x = -4 - (y - 21) / 2; x <= 5 + (y - 21) / 2; ++x)
                if ((x + y) % 2 == 0) c.blend(ox + lampX + x, oy + y, s.accent, 0.18f * (1.0f - float(y - 21) / 19.0f));
        c.paste(growth, ox, oy);
        return;
    }
    // There are 3 + 2 × look strands spread over about 54 px. Each narrows from its width to 0 at
    // its tip, lit on the left and darker downward.
    int count = 3 + look * 2;
    for (int i = 0; i < count; ++i) {
        int x = 5 + (i * 54 / count) + rng.range(0, 5);
        int len = rng.range(10, 32);
        int width = rng.range(2, 4);
        for (int y = 0; y < len; ++y) {
            int half = std::max(0, width - y * width / len);
            for (int dx = -half; dx <= half; ++dx) {
                float t = 0.75f - float(dx) * 0.12f - float(y) / float(len) * 0.3f;
                // Ice and group 5 hang cap colour, group 3's vines use the cap ramp at 80% and the
                // rest their rock; groups 6 and 10 add an accent drop below the tip.
                Rgb col = s.surface == Surface::ice || group == 5 ? s.cap.shade(t, x + dx, y) : s.rock.shade(t, x + dx, y);
                if (group == 3) col = s.cap.shade(t * 0.8f, x + dx, y);  // vines
                growth.set(x + dx, y, col);
            }
        }
        if (group == 6 || group == 10) growth.set(x, len, s.accent);
    }
    // The strands are outlined on their own canvas before the backdrop is painted, so only the
    // strands get the outline.
    outline(growth, colours::outline);
    paintBackdropBody(c, ox, oy, group, 0);
    c.paste(growth, ox, oy);
}

}  // namespace assetgen
