/*
 * Paints the machine and prop tiles of the world into one 64 by 48 cell whose top left corner is
 * (ox, oy). paintDeviceTile picks a drawing from a catalogue tile value: simple devices come from
 * helpers built on the bevelled plate, fixed value ranges go to the lander, core machine, floor
 * decor and sign painters, and a few tiles first lay a group's backdrop wall so the device stands
 * in front of it. The frame functions redraw a device tile and add one animation step: lightning,
 * a gate beam or lit arrows. paintTunnelFront draws the lift parts that go over a rider, while
 * paintDeviceTile draws their backs. Colours come from the metal ramp and the numbered glow ramps
 * of the palette.
 */
#include "art/device_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/backdrop_painter.h"
#include "art/palette.h"
#include "art/rock_painter.h"
#include "raster/shading.h"
#include "rng.h"
#include "world/tile_catalog.h"

namespace assetgen {
namespace {

// Literal cell size; the backdrop painter fills the same cell with tileW and tileH, so the two
// have to agree for walls and devices to line up.
constexpr int W = 64, H = 48;
const Ramp& metal() { return metalRamp(); }

// A bevelled metal box lit from the top left.
void plate(Canvas& c, int x, int y, int w, int h, const Ramp& r, int base = 2) {
    // Face shade is base, top edge base + 2, left edge base + 1, bottom and right edges base - 1
    // clamped to 0; base + 2 must be a shade the ramp has. Example: base 3 gives a face of 3, a
    // top of 5, a left of 4 and shadow edges of 2.
    c.fillRect(x, y, w, h, r[base]);
    c.fillRect(x, y, w, 1, r[base + 2]);
    c.fillRect(x, y, 1, h, r[base + 1]);
    // Drawn after the top and left edges, so the bottom left and top right corner pixels take the
    // shadow shade. The top left corner keeps the left edge's shade.
    c.fillRect(x, y + h - 1, w, 1, r[base - 1 < 0 ? 0 : base - 1]);
    c.fillRect(x + w - 1, y, 1, h, r[base - 1 < 0 ? 0 : base - 1]);
}

// A steel lattice platform across the top of the cell.
void girderTile(Canvas& c, int ox, int oy) {
    const Ramp& r = metal();
    // Top chord on rows 0 to 3 and bottom chord on rows 11 to 14, with crossed diagonals in each
    // 8-pixel bay between them. 64 is a multiple of 8, so girders side by side keep the lattice
    // unbroken.
    plate(c, ox, oy, W, 4, r, 3);
    plate(c, ox, oy + 11, W, 4, r, 2);
    for (int x = 0; x < W; x += 8) {
        c.line(ox + x, oy + 4, ox + x + 6, oy + 10, r[2]);
        c.line(ox + x + 7, oy + 4, ox + x + 1, oy + 10, r[1]);
    }
    c.fillRect(ox, oy + 15, W, 1, colours::outline);
}

// The Rng is seeded from seed, so a seed always gives the same bolt. The path has ten segments
// along the straight line; inner points are jittered by up to 5 pixels on each axis, and the last
// point is not, so the bolt ends exactly at (x1, y1).
void lightning(Canvas& c, int x0, int y0, int x1, int y1, int seed, const Ramp& glow) {
    Rng rng{uint64_t(seed)};
    int steps = 10;
    float px = float(x0), py = float(y0);
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        float nx = float(x0) + (float(x1 - x0)) * t + (i < steps ? rng.range(-5.0f, 5.0f) : 0.0f);
        float ny = float(y0) + (float(y1 - y0)) * t + (i < steps ? rng.range(-5.0f, 5.0f) : 0.0f);
        c.line(int(px), int(py), int(nx), int(ny), glow[4]);
        // A second, dimmer stroke one pixel lower gives the bolt its thickness.
        c.line(int(px), int(py) + 1, int(nx), int(ny) + 1, glow[2]);
        px = nx;
        py = ny;
    }
}

// Row dy of the head runs from cx - |dy| + 1 to cx + 5 - 2|dy| when pointing right. Example: dy 0
// covers cx + 1 to cx + 5, and dy ±4 covers only cx - 3, so the tip sits at cx + 5. The 3-pixel
// shaft then fills the six columns behind cx. Pointing left mirrors both around cx.
void arrow(Canvas& c, int cx, int cy, bool right, Rgb col) {
    for (int dy = -4; dy <= 4; ++dy) {
        int len = 5 - std::abs(dy);
        for (int k = 0; k < len; ++k) c.set(right ? cx + k - std::abs(dy) + 1 : cx - k + std::abs(dy) - 1, cy + dy, col);
    }
    c.fillRect(right ? cx - 6 : cx + 1, cy - 1, 6, 3, col);
}

// A 32-pixel pad: a lip on rows 0 to 2, a body on rows 2 to 9 and four emitters on rows 10 and 11.
// Only a lit pad gets the sparse glow on rows 12 to 15 beneath the emitters.
void hoverPad(Canvas& c, int x, int y, bool lit) {
    plate(c, x, y + 2, 32, 8, metal(), 2);
    c.fillRect(x + 2, y, 28, 3, metal()[4]);
    const Ramp& g = glowRamp(0);
    for (int i = 0; i < 4; ++i) c.fillRect(x + 3 + i * 8, y + 10, 4, 2, lit ? g[3] : g[1]);
    if (lit)
        for (int yy = 12; yy < 16; ++yy)
            for (int i = 0; i < 4; ++i)
                if ((yy + i) % 2 == 0) c.set(x + 4 + i * 8 + (yy % 3), y + yy, g[2]);
}

// Eight spikes, one per 8-pixel column, in heights cycling 18, 22, 26. They rise from the top of a
// floor plate on rows 40 to 47, or hang from a ceiling plate on rows 0 to 7.
void spikes(Canvas& c, int ox, int oy, bool fromFloor) {
    const Ramp& r = metal();
    if (fromFloor) plate(c, ox, oy + 40, W, 8, r, 1);
    else plate(c, ox, oy, W, 8, r, 1);
    for (int i = 0; i < 8; ++i) {
        int bx = ox + i * 8;
        int h = 18 + (i % 3) * 4;
        for (int k = 0; k < h; ++k) {
            // The half width narrows with integer division and never reaches 0 because k < h.
            // Example: for h 18, half is 3 for k 0 to 5, 2 for 6 to 11 and 1 for 12 to 17.
            int half = 3 - k * 3 / h;
            for (int dx = -half; dx <= half; ++dx) {
                int y = fromFloor ? oy + 40 - k : oy + 8 + k;
                c.set(bx + 4 + dx, y, dx < 0 ? r[4] : dx == 0 ? r[5] : r[2]);
            }
        }
        // The glowing tip sits one pixel past the last row of the blade.
        c.set(bx + 4, fromFloor ? oy + 40 - h : oy + 8 + h, glowRamp(4)[3]);
    }
}

// A frame across columns 12 to 51 holds two leaves that meet at a dark seam on columns 31 and 32.
// The arrow plate's glow ramp tells the direction: ramp 1 for rightward and ramp 2 for leftward.
void doorTile(Canvas& c, int ox, int oy, bool rightward) {
    const Ramp& r = metal();
    plate(c, ox + 12, oy, 40, H, r, 1);
    plate(c, ox + 16, oy + 2, 16, H - 4, r, 3);
    plate(c, ox + 32, oy + 2, 16, H - 4, r, 3);
    for (int y = 6; y < H - 6; y += 6) {
        c.fillRect(ox + 18, oy + y, 12, 1, r[2]);
        c.fillRect(ox + 34, oy + y, 12, 1, r[2]);
    }
    c.fillRect(ox + 31, oy + 2, 2, H - 4, r[0]);
    const Ramp& g = glowRamp(rightward ? 1 : 2);
    plate(c, ox + 24, oy + 6, 16, 12, r, 0);
    arrow(c, ox + 32, oy + 12, rightward, g[3]);
    // Adding the bool lifts only the middle lamp (i 1) to shade 3; the other two use shade 2.
    for (int i = 0; i < 3; ++i) c.fillRect(ox + 22 + i * 8, oy + 36, 4, 3, glowRamp(4)[2 + (i == 1)]);
}

// The three lift styles share their metal and differ in the colour of their lamps, so a lift suits any
// group's rock.
const Ramp& liftLamp(int style) { return glowRamp(style == 0 ? 2 : style == 1 ? 0 : 1); }

// The back draws a dark recess with panel lines and a floor plate with lamps. The front draws two
// posts and a lintel. The style changes only the lamp colour.
void liftArch(Canvas& c, int ox, int oy, int style, bool front) {
    if (!front) {
        c.fillRect(ox + 8, oy + 4, 48, 44, colours::deep);
        for (int y = 8; y < 44; y += 8) c.fillRect(ox + 12, oy + y, 40, 1, rgb(24, 28, 44));
        plate(c, ox + 10, oy + 42, 44, 6, metal(), 2);
        for (int i = 0; i < 4; ++i) c.fillRect(ox + 14 + i * 10, oy + 44, 4, 2, liftLamp(style)[3]);
        return;
    }
    plate(c, ox, oy, 10, H, metal(), 2);
    plate(c, ox + 54, oy, 10, H, metal(), 2);
    plate(c, ox, oy, W, 8, metal(), 3);
    c.fillRect(ox + 26, oy + 2, 12, 4, liftLamp(style)[3]);
}

// A lift's tube through the rock: metal frames either side of dark glass, rings every 12 pixels. The
// front, drawn over a rider, keeps the frames and rings and lets the rider show through the glass.
void liftTube(Canvas& c, int ox, int oy, int style, bool front) {
    const Ramp& r = metal();
    if (!front) {
        // The glass left of column 20 mixes to 0.7 rather than 0.3, a brighter band; the line at
        // column 14 is its highlight.
        for (int y = 0; y < H; ++y)
            for (int x = 10; x < 54; ++x) c.set(ox + x, oy + y, mix(colours::deep, rgb(30, 44, 70), 0.3f + 0.4f * float(x < 20)));
        c.fillRect(ox + 14, oy, 1, H, rgb(60, 80, 110));
    } else {
        // The front keeps only a dotted highlight on every other row, so the rider behind the
        // glass stays visible.
        for (int y = 0; y < H; y += 2) c.set(ox + 14, oy + y, rgb(120, 150, 190));
    }
    plate(c, ox, oy, 10, H, r, 2);
    plate(c, ox + 54, oy, 10, H, r, 2);
    // Rings on rows 4, 16, 28 and 40. 48 is a multiple of 12, so tubes stacked in cells keep an
    // even ring spacing across their seams.
    for (int y = 4; y < H; y += 12) {
        plate(c, ox + 10, oy + y, 44, 3, r, 3);
        c.fillRect(ox + 3, oy + y, 4, 2, liftLamp(style)[3]);
        c.fillRect(ox + 57, oy + y, 4, 2, liftLamp(style)[3]);
    }
}

// Two lamp posts on a base plate, with a beam between them and a glowing disc on the base.
void teleporterTile(Canvas& c, int ox, int oy) {
    const Ramp& g = glowRamp(0);
    plate(c, ox + 4, oy + 40, 56, 8, metal(), 2);
    for (int side = 0; side < 2; ++side) {
        int x = side == 0 ? ox + 6 : ox + 50;
        plate(c, x, oy + 4, 8, 36, metal(), 3);
        for (int y = 8; y < 36; y += 6) c.fillRect(x + 2, oy + y, 4, 2, g[3]);
    }
    for (int y = 6; y < 40; ++y)
        for (int x = 16; x < 48; ++x) {
            float d = std::fabs(float(x) - 32.0f) / 16.0f;
            // Beam pixels are the diagonal hatching where (x + 3y) mod 7 < 2, plus a solid core
            // where d < 0.15, that is columns 30 to 34. Brightness falls from 0.9 at the centre to
            // 0.3 at the beam's sides.
            if (((x + y * 3) % 7) < 2 || d < 0.15f) c.set(ox + x, oy + y, g.shade(0.9f - d * 0.6f, x, y));
        }
    c.fillEllipse(float(ox) + 32, float(oy) + 42, 18, 3, g[3]);
}

void keycardDoorTile(Canvas& c, int ox, int oy) {
    const Ramp& r = metal();
    plate(c, ox, oy, 10, H, r, 2);
    plate(c, ox + 54, oy, 10, H, r, 2);
    const Ramp& g = glowRamp(6);
    // A dense curtain of energy between the posts.
    for (int y = 0; y < H; ++y)
        for (int x = 10; x < 54; ++x) {
            float wave = std::sin(float(y) * 0.45f + float(x) * 0.7f);
            // The sine makes diagonal bands, and every fourth diagonal ((x + y) mod 4 == 0) gets
            // 0.3 more, so the light level spans about 0.05 to 0.95.
            c.set(ox + x, oy + y, g.shade(0.35f + 0.3f * wave + ((x + y) % 4 == 0 ? 0.3f : 0.0f), x, y));
        }
    // A lock panel with a lit slot, set into the left post.
    plate(c, ox + 1, oy + 18, 8, 12, r, 0);
    c.fillRect(ox + 3, oy + 20, 4, 3, g[4]);
    c.fillRect(ox + 3, oy + 25, 4, 1, r[5]);
}

// Every call draws the whole 192 by 96 ship on a scratch canvas and crops one piece. Pieces 0 to 5
// run row-major over three columns, so piece 4 is cropped at (64, 48). Because the ship is drawn
// whole, pieces line up, and the outline traced around the whole ship leaves no outline along the
// seams between pieces.
void landerPiece(Canvas& c, int ox, int oy, int piece) {
    // The whole lander is 192 × 96 px; each piece paints its part.
    Canvas ship(192, 96);
    const Ramp& hull = metal();
    const Ramp& paint = blobBody();
    std::vector<float> body = {10, 62, 40, 30, 120, 22, 176, 40, 186, 70, 150, 90, 30, 90};
    ship.fillPolygon(body, hull[2]);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 192; ++x)
            if (ship.filled(x, y)) {
                // Each pixel the hull polygon covered is re-shaded from top to bottom with a small
                // ripple. Example: y 20 gives about 0.55 and y 90 about 0.05.
                float t = 0.55f - float(y - 20) / 140.0f + std::sin(float(x) * 0.05f) * 0.04f;
                ship.set(x, y, hull.shade(t, x, y));
            }
    ship.fillPolygon({44, 34, 120, 26, 150, 38, 60, 46}, paint[3]);
    ship.fillPolygon({44, 40, 150, 44, 152, 48, 46, 48}, paint[1]);
    for (int i = 0; i < 4; ++i) ship.fillEllipse(70.0f + float(i) * 22, 58, 6, 5, blobVisor()[2 + (i % 2)]);
    // The hatch where the player starts, and torn plating.
    ship.fillRect(72, 64, 40, 26, colours::deep);
    ship.rect(72, 64, 40, 26, hull[4]);
    ship.fillPolygon({150, 40, 176, 30, 168, 56}, hull[0]);
    ship.fillPolygon({10, 62, 0, 80, 24, 74}, hull[1]);
    for (int i = 0; i < 10; ++i) ship.set(156 + i * 2, 34 + (i % 3), glowRamp(2)[3]);
    // Smoke from the crash.
    for (int i = 0; i < 12; ++i) ship.fillCircle(160.0f + float(i) * 2, 20.0f - float(i) * 1.6f, 3.0f + float(i) * 0.3f, rgb(60 + i * 4, 60 + i * 4, 70 + i * 4));
    outline(ship, colours::outline);
    int px = (piece % 3) * 64, py = (piece / 3) * 48;
    c.paste(ship.crop(px, py, 64, 48), ox, oy);
}

// Pieces 0 and 1 are the two halves of a pedestal. The raised block spans columns 24 to 63 on the
// left half and 0 to 39 on the right, so the two join into one 80-pixel block across their seam.
void coreMachine(Canvas& c, int ox, int oy, int piece) {
    const Ramp& g = glowRamp(3);
    const Ramp& r = metal();
    switch (piece) {
        case 0:
        case 1: {  // the pedestal under the core, two halves
            bool left = piece == 0;
            plate(c, ox, oy + 30, W, 18, r, 2);
            plate(c, left ? ox + 24 : ox, oy + 20, 40, 12, r, 3);
            for (int i = 0; i < 6; ++i) c.fillRect(ox + 4 + i * 10, oy + 38, 6, 3, g[2 + (i % 2)]);
            c.fillRect(left ? ox + 40 : ox, oy + 16, 24, 4, g[4]);
            break;
        }
        case 2:
        case 3: {  // pylons beside it
            plate(c, ox + 22, oy + 6, 20, 42, r, 2);
            for (int y = 10; y < 44; y += 8) c.fillRect(ox + 26, oy + y, 12, 3, g[3]);
            c.fillCircle(float(ox) + 32, float(oy) + 6, 7, g[3]);
            c.fillCircle(float(ox) + 31, float(oy) + 5, 3, g[4]);
            break;
        }
        default: {  // emitters in the ceiling
            plate(c, ox + 8, oy, 48, 14, r, 2);
            c.fillPolygon({float(ox + 20), float(oy + 14), float(ox + 44), float(oy + 14), float(ox + 36), float(oy + 26), float(ox + 28), float(oy + 26)}, r[3]);
            for (int y = 26; y < 46; ++y)
                if (y % 3 != 0) c.set(ox + 32 + (piece == 4 ? 1 : -1) * ((y - 26) / 4), oy + y, g[2]);
            c.fillRect(ox + 30, oy + 24, 4, 3, g[4]);
            break;
        }
    }
    outline(c, colours::outline);
}

// Kind 0 is a crystal cluster, 1 glowing mushrooms, 2 a heap of boulders in group 2's rock, and
// any other kind a beacon; all stand on the cell's bottom rows.
void floorThing(Canvas& c, int ox, int oy, int kind) {
    switch (kind) {
        case 0: {  // crystal cluster
            const Ramp& g = glowRamp(3);
            const int xs[4] = {22, 30, 38, 44}, hs[4] = {16, 26, 20, 12};
            for (int i = 0; i < 4; ++i)
                for (int k = 0; k < hs[i]; ++k) {
                    // Same narrowing as the spikes: each crystal is 3 pixels wide either side at
                    // its base and tapers toward its top.
                    int half = 3 - k * 3 / hs[i];
                    for (int dx = -half; dx <= half; ++dx) c.set(ox + xs[i] + dx, oy + 47 - k, g.shade(0.5f - float(dx) * 0.2f + float(k) / 60.0f, dx, k));
                }
            break;
        }
        case 1: {  // glowing mushrooms
            const Ramp& g = glowRamp(1);
            const int xs[3] = {18, 32, 44}, hs[3] = {10, 16, 8};
            for (int i = 0; i < 3; ++i) {
                c.fillRect(ox + xs[i] - 1, oy + 48 - hs[i], 3, hs[i], rgb(200, 210, 180));
                c.fillEllipse(float(ox + xs[i]) + 0.5f, float(oy + 48 - hs[i]), 6, 4, g[2]);
                c.fillEllipse(float(ox + xs[i]) - 1.0f, float(oy + 47 - hs[i]), 3, 2, g[4]);
            }
            break;
        }
        case 2: {  // a heap of boulders
            const Ramp& r = groupStyle(2).rock;
            shadedBall(c, float(ox) + 24, float(oy) + 42, 9, 6, r);
            shadedBall(c, float(ox) + 38, float(oy) + 43, 7, 5, r);
            shadedBall(c, float(ox) + 31, float(oy) + 36, 6, 5, r);
            break;
        }
        default: {  // a beacon
            plate(c, ox + 28, oy + 16, 8, 32, metal(), 2);
            plate(c, ox + 20, oy + 42, 24, 6, metal(), 2);
            c.fillCircle(float(ox) + 32, float(oy) + 12, 5, glowRamp(4)[3]);
            c.fillCircle(float(ox) + 31, float(oy) + 11, 2, glowRamp(4)[4]);
            break;
        }
    }
    outline(c, colours::outline);
}

// Kind 0 is a console, 1 a barrel, 2 a warning post and any other kind a crate stack.
void sign(Canvas& c, int ox, int oy, int kind) {
    switch (kind) {
        case 0: {  // a console
            plate(c, ox + 14, oy + 22, 36, 26, metal(), 2);
            c.fillRect(ox + 18, oy + 26, 28, 10, rgb(10, 40, 30));
            for (int i = 0; i < 4; ++i) c.fillRect(ox + 20 + i * 6, oy + 28 + (i % 2) * 3, 4, 2, glowRamp(1)[3]);
            // i mod 7 keeps the ramp index in 0 to 6; with i up to 4 the lamps take glow ramps 0
            // to 4.
            for (int i = 0; i < 5; ++i) c.set(ox + 19 + i * 6, oy + 40, glowRamp(i % 7)[3]);
            break;
        }
        case 1: {  // a barrel
            plate(c, ox + 20, oy + 22, 24, 26, glowRamp(2), 1);
            c.fillRect(ox + 20, oy + 28, 24, 2, metal()[1]);
            c.fillRect(ox + 20, oy + 40, 24, 2, metal()[1]);
            break;
        }
        case 2: {  // a warning post
            plate(c, ox + 30, oy + 20, 4, 28, metal(), 2);
            c.fillPolygon({float(ox + 32), float(oy + 6), float(ox + 44), float(oy + 26), float(ox + 20), float(oy + 26)}, rgb(240, 200, 40));
            // The bar on rows 12 to 19 and the dot on row 22 make the mark in the triangle.
            c.fillRect(ox + 31, oy + 12, 2, 8, colours::outline);
            c.set(ox + 31, oy + 22, colours::outline);
            break;
        }
        default: {  // a crate stack of supplies
            plate(c, ox + 16, oy + 30, 18, 18, glowRamp(2), 0);
            plate(c, ox + 34, oy + 34, 14, 14, metal(), 2);
            c.line(ox + 16, oy + 30, ox + 33, oy + 47, glowRamp(2)[0]);
            break;
        }
    }
    outline(c, colours::outline);
}

}  // namespace

void paintDeviceTile(Canvas& c, int ox, int oy, int value) {
    using namespace orbworld;
    const Ramp& r = metal();
    switch (value) {
        case crate: {
            plate(c, ox + 2, oy + 2, 60, 44, glowRamp(2), 0);
            c.line(ox + 4, oy + 4, ox + 59, oy + 43, glowRamp(2)[2]);
            c.line(ox + 59, oy + 4, ox + 4, oy + 43, glowRamp(2)[2]);
            c.rect(ox, oy, W, H, colours::outline);
            return;
        }
        case girder: girderTile(c, ox, oy); return;
        // The cell is first filled with the group's wall, look 0, so the gaps in the lattice show
        // wall instead of whatever was there before.
        case girderOnSteel:
        case girderOnCircuit:
            paintBackdropBody(c, ox, oy, tileInfo(value).group, 0);
            girderTile(c, ox, oy);
            return;
        // A ceiling plate with two prongs. paintElectrodeFrame runs its bolts between the prong
        // tips near columns 17 and 48, row 17.
        case electrodeNode:
            plate(c, ox + 8, oy, 48, 6, r, 2);
            for (int x : {14, 46}) {
                plate(c, ox + x, oy + 6, 5, 10, r, 3);
                c.fillRect(ox + x + 1, oy + 16, 3, 3, glowRamp(0)[1]);
            }
            return;
        // Posts with dim lamps; paintGateFrame paints the lamps bright and adds the beam between
        // them.
        case gateNode:
            for (int x : {8, 50}) {
                plate(c, ox + x, oy + 2, 6, 46, r, 2);
                c.fillRect(ox + x + 1, oy + 8, 4, 10, glowRamp(5)[1]);
            }
            return;
        case padDock:
        case padDockRiding:
            plate(c, ox + 8, oy + 40, 48, 8, r, 2);
            plate(c, ox + 2, oy + 30, 6, 18, r, 3);
            plate(c, ox + 56, oy + 30, 6, 18, r, 3);
            // Glow ramp 2 marks a dock with its pad parked, ramp 1 a dock whose pad is out riding.
            c.fillRect(ox + 3, oy + 32, 4, 3, glowRamp(value == padDock ? 2 : 1)[3]);
            c.fillRect(ox + 57, oy + 32, 4, 3, glowRamp(value == padDock ? 2 : 1)[3]);
            // Only the parked dock draws the pad, unlit; the other dock shows a row of lit floor
            // lights instead.
            if (value == padDock) hoverPad(c, ox + 16, oy + 26, false);
            else for (int x = 12; x < 52; x += 6) c.fillRect(ox + x, oy + 41, 3, 2, glowRamp(1)[3]);
            return;
        case tunnelShaft2: liftTube(c, ox, oy, 0, false); return;
        case tunnelShaft1: liftTube(c, ox, oy, 1, false); return;
        case tunnelShaft3: liftTube(c, ox, oy, 2, false); return;
        case teleporter: teleporterTile(c, ox, oy); return;
        case doorRightward: doorTile(c, ox, oy, true); return;
        case doorLeftward: doorTile(c, ox, oy, false); return;
        case padTagRight:
        // Frame -1 draws the tag idle, with every arrow in a metal shade.
        case padTagLeft: paintTagFrame(c, ox, oy, value == padTagRight, -1); return;
        case passageRight:
        case passageLeft: paintPassage(c, ox, oy, 2, value == passageRight); return;
        case floorSpikes: spikes(c, ox, oy, true); return;
        case ceilingSpikes: spikes(c, ox, oy, false); return;
        // Entries and exits share three arch styles. Entry 2 pairs with exit 3, and entry 3 with
        // exit 2.
        case liftEntry1: case liftExit1: liftArch(c, ox, oy, 0, false); return;
        case liftEntry2: case liftExit3: liftArch(c, ox, oy, 1, false); return;
        case liftEntry3: case liftExit2: liftArch(c, ox, oy, 2, false); return;
        case bridge:
            for (int x = 0; x < W; x += 8) plate(c, ox + x, oy + 4, 7, 8, glowRamp(2), 0);
            c.fillRect(ox, oy + 2, W, 1, rgb(150, 120, 80));
            c.fillRect(ox, oy + 12, W, 1, colours::outline);
            return;
        case bridgePost:
            plate(c, ox + 28, oy + 18, 8, 30, glowRamp(2), 0);
            for (int x = 0; x < W; ++x) c.set(ox + x, oy + 20 + int(std::fabs(float(x) - 32.0f) / 8.0f), rgb(150, 120, 80));
            return;
        case liftMachine:
            plate(c, ox + 10, oy + 4, 44, 20, r, 2);
            shadedBall(c, float(ox) + 22, float(oy) + 14, 7, 7, r);
            shadedBall(c, float(ox) + 42, float(oy) + 14, 7, 7, r);
            c.fillRect(ox + 31, oy + 24, 2, 24, r[1]);
            return;
        case keycardDoor: keycardDoorTile(c, ox, oy); return;
        default: break;
    }
    // Lander pieces and core machine pieces are drawn over their group's wall. Floor decor and
    // signs are drawn over whatever the cell already holds. A value outside every case and range
    // leaves the cell untouched.
    if (value >= landerFirst && value < floorDecorFirst) {
        // The lander's lower left piece borders the open floor of the start screen.
        paintBackdrop(c, ox, oy, tileInfo(value).group, value == landerFirst + 3 ? exposedLeft : 0, 0);
        if (value < coreMachineFirst) landerPiece(c, ox, oy, value - landerFirst);
        else coreMachine(c, ox, oy, value - coreMachineFirst);
    }
    else if (value >= floorDecorFirst && value < signFirst) floorThing(c, ox, oy, value - floorDecorFirst);
    else if (value >= signFirst && value <= 440) sign(c, ox, oy, value - signFirst);
}

void paintElectrodeFrame(Canvas& c, int ox, int oy, int frame) {
    paintDeviceTile(c, ox, oy, orbworld::electrodeNode);
    const Ramp& g = glowRamp(0);
    // Seeds come from the frame. Example: frame 0 gives seeds 1 and 6, and frame 1 gives 14 and
    // 19, so each frame always draws the same pair of bolts.
    for (int k = 0; k < 2; ++k) lightning(c, ox + 17, oy + 17, ox + 48, oy + 17, frame * 13 + k * 5 + 1, g);
    c.fillCircle(float(ox) + 17, float(oy) + 17, 3, g[4]);
    c.fillCircle(float(ox) + 48, float(oy) + 17, 3, g[4]);
}

void paintGateFrame(Canvas& c, int ox, int oy, int frame) {
    paintDeviceTile(c, ox, oy, orbworld::gateNode);
    const Ramp& g = glowRamp(5);
    for (int x = 14; x < 50; ++x)
        for (int band = 0; band < 3; ++band) {
            // Three bands on rows 12, 15 and 18, each swaying ±3 pixels; the phase advances 1.6
            // radians a frame, and the middle band is the brightest.
            float y = 12.0f + float(band) * 3 + std::sin(float(x) * 0.4f + float(frame) * 1.6f + float(band)) * 3.0f;
            c.set(ox + x, oy + int(y), g[band == 1 ? 4 : 2]);
        }
    for (int x : {11, 53}) c.fillRect(ox + x - 2, oy + 8, 4, 10, g[4]);
}

void paintTagFrame(Canvas& c, int ox, int oy, bool right, int frame) {
    plate(c, ox + 10, oy + 8, 44, 22, metalRamp(), 1);
    c.fillRect(ox + 30, oy + 30, 4, 18, metalRamp()[1]);
    const Ramp& g = glowRamp(1);
    for (int i = 0; i < 3; ++i) {
        // From frame 0 on, one arrow is lit per frame, stepping in the arrow's direction. Frame 3
        // lights all three. Example, pointing right: frames 0, 1 and 2 light arrows 0, 1 and 2,
        // and frame 4 lights arrow 1. Pointing left, frame 0 lights the rightmost arrow.
        bool lit = frame >= 0 && ((right ? i : 2 - i) == frame % 3 || frame == 3);
        arrow(c, ox + 20 + i * 12, oy + 19, right, lit ? g[4] : frame >= 0 ? g[1] : metalRamp()[3]);
    }
}

void paintTunnelFront(Canvas& c, int ox, int oy, int front) {
    using namespace orbworld;
    // Fronts 1 and 3 are tube fronts, in styles 1 and 0; fronts 2 to 7 are arch fronts. Any other
    // value draws front 1.
    switch (front) {
        case 1: liftTube(c, ox, oy, 1, true); return;
        case 3: liftTube(c, ox, oy, 0, true); return;
        case 2: liftArch(c, ox, oy, 0, true); return;
        case 4: liftArch(c, ox, oy, 0, true); return;
        case 5: liftArch(c, ox, oy, 1, true); return;
        case 6: liftArch(c, ox, oy, 2, true); return;
        case 7: liftArch(c, ox, oy, 1, true); return;
        default: paintTunnelFront(c, ox, oy, 1); return;
    }
}

void paintPassage(Canvas& c, int ox, int oy, int group, bool leadingRight) {
    // Looks like the group's wall facing the open side, with a faint seam where it gives way.
    paintRock(c, ox, oy, group, leadingRight ? orbworld::exposedLeft : orbworld::exposedRight, 0);
    const GroupStyle& s = groupStyle(group);
    int x0 = leadingRight ? 20 : 40;
    // The seam is a vertical zigzag at column x0 that shifts a pixel every 5 rows from row 14
    // down, joined by a horizontal zigzag on rows 14 and 15 across columns 20 to 41.
    for (int y = 14; y < H; ++y) c.set(ox + x0 + ((y / 5) % 2), oy + y, s.rock[1]);
    for (int x = 20; x < 42; ++x) c.set(ox + x, oy + 14 + ((x / 6) % 2), s.rock[1]);
}

}  // namespace assetgen
