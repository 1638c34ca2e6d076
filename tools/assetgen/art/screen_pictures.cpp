// The screens' furniture: status panel with its lights and energy bars, the title and report frames, the
// start-up splash and its two captions.
#include <cmath>

#include "art/font_pictures.h"
#include "art/palette.h"
#include "art/picture.h"
#include "raster/shading.h"
#include "rng.h"

namespace assetgen {
namespace {

// Fills the rectangle with the middle shade r[2], then lays two-pixel edges with the light shade
// (r[4]) on top and left and the dark shade (r[0]) on bottom and right. Passing sunken swaps the
// two, so the face reads as pressed in.
void bevel(Canvas& c, int x, int y, int w, int h, const Ramp& r, bool sunken) {
    c.fillRect(x, y, w, h, r[2]);
    Rgb hi = r[sunken ? 0 : 4], lo = r[sunken ? 4 : 0];
    c.fillRect(x, y, w, 2, hi);
    c.fillRect(x, y, 2, h, hi);
    c.fillRect(x, y + h - 2, w, 2, lo);
    c.fillRect(x + w - 2, y, 2, h, lo);
}

// Paints a recess around the given area. A two-pixel dark margin comes first, then the bottom and
// right strips are overdrawn light, then the inside is filled near-black. Reordering these steps
// would hide one of the edges.
void inset(Canvas& c, int x, int y, int w, int h) {
    c.fillRect(x - 2, y - 2, w + 4, h + 4, metalRamp()[0]);
    c.fillRect(x - 2, y + h, w + 4, 2, metalRamp()[4]);
    c.fillRect(x + w, y - 2, 2, h + 4, metalRamp()[4]);
    c.fillRect(x, y, w, h, rgb(6, 10, 20));
}

// Draws a round metal head with a one-pixel highlight up and to the left.
void rivet(Canvas& c, int x, int y) {
    c.fillCircle(float(x), float(y), 2.2f, metalRamp()[1]);
    c.set(x - 1, y - 1, metalRamp()[5]);
}

// Panel coordinates are the screen's minus (60, 12).
Canvas statusPanel() {
    // Lays a banded metal ground. Brightness ripples ±0.08 around 0.42 with sin(y·0.25) and sinks
    // by y/500, so the bottom row's base is about 0.22.
    Canvas c(512, 100);
    const Ramp& m = metalRamp();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 512; ++x) c.set(x, y, m.shade(0.42f + 0.08f * std::sin(float(y) * 0.25f) - float(y) / 500.0f, x, y));
    // The bevel goes on after the fill so its edges overwrite the ground.
    bevel(c, 0, 0, 512, 100, m, false);
    // Puts one rivet in each corner, 6 px in from both edges.
    for (int x : {6, 505})
        for (int y : {6, 93}) rivet(c, x, y);
    // Score window (digits at x 36–131, y 32–47).
    writeText(c, 36, 10, "SCORE", 1);
    // The inner area spans x 34–133 and y 30–49, which leaves a margin around the digit box named
    // above.
    inset(c, 34, 30, 100, 20);
    // Lights sit at (161, 15); the lives digits are drawn inside them.
    inset(c, 159, 13, 96, 54);
    // Energy bars at x 256–319, rows 19, 35, 50.
    const int rows[3] = {19, 35, 50};
    // The glow ramps for the three bars, top to bottom. They are the same hues, in the same order,
    // as the three energy bar pictures in addScreenPictures.
    const int hues[3] = {4, 1, 2};
    for (int i = 0; i < 3; ++i) {
        inset(c, 256, rows[i], 64, 12);
        // Eight one-pixel ticks, 8 px apart, along the bottom two rows of each bar's well.
        for (int k = 0; k < 8; ++k) c.fillRect(256 + k * 8, rows[i] + 10, 1, 2, rgb(30, 34, 50));
        // A lamp to the right of each bar in that bar's hue, with a single white glint.
        c.fillCircle(330, float(rows[i]) + 6, 4, glowRamp(hues[i])[3]);
        c.set(329, rows[i] + 4, colours::white);
    }
    // Inventory slots (406 + 32i on screen).
    writeText(c, 346, 54, "CARGO", 3);
    // Four 32×32 wells spanning x 346–473.
    for (int i = 0; i < 4; ++i) inset(c, 346 + 32 * i, 18, 32, 32);
    // Drawn after the wells, these 2 px strips cover the shared edges so the slots read as one
    // divided tray.
    for (int i = 1; i < 4; ++i) c.fillRect(346 + 32 * i - 1, 18, 2, 32, m[1]);
    // Name plate along the bottom.
    inset(c, 8, 72, 496, 20);
    writeText(c, 180, 74, "ORBIFROST", 1);
    // Dashes fill the name plate on both sides of the name, covering x 14–169 and 310–499.
    for (int x = 14; x < 170; x += 10) c.fillRect(x, 80, 6, 4, glowRamp(0)[1]);
    for (int x = 310; x < 500; x += 10) c.fillRect(x, 80, 6, 4, glowRamp(0)[1]);
    return c;
}

// Frame 4 is calm; frames 3 down to 0 are the alarm an alien's touch sets off, brighter each step.
Canvas panelLights(int frame) {
    Canvas c(92, 50);
    c.fillRect(0, 0, 92, 50, rgb(6, 10, 20));
    bool alarm = frame < 4;
    // Heat rises as the frame number falls. Frame 3 gives 0.25 and frame 0 gives 1.0, while calm
    // frame 4 gives 0.
    float heat = alarm ? float(4 - frame) / 4.0f : 0;
    for (int i = 0; i < 6; ++i) {
        // When alarmed, the lights alternate and the pattern flips every frame. When calm, only
        // lights 0 and 3 are lit.
        bool on = alarm ? ((i + frame) % 2 == 0) : (i % 3 == 0);
        const Ramp& g = glowRamp(alarm ? 4 : 1);
        // A lit light's strength is 0.5 + heat·0.5, so 0.625 in frame 3 and 1.0 in frame 0. An
        // unlit light stays at 0.05.
        shadedBall(c, 8.0f + float(i) * 15, 9, 5, 5, g, on ? 0.5f + heat * 0.5f : 0.05f);
    }
    // A trace line: flat when calm, spiking when alarmed.
    for (int x = 38; x < 90; ++x) {
        // The alarm trace uses frequency 0.6 + heat and amplitude 6·heat, so frame 0 swings ±6 px
        // around row 26. The calm trace swings only ±1.5 px.
        float y = 26 + (alarm ? std::sin(float(x) * (0.6f + heat)) * 6 * heat : std::sin(float(x) * 0.3f) * 1.5f);
        c.set(x, int(y), (alarm ? glowRamp(4) : glowRamp(1))[3]);
    }
    // Lives window (digits at 1–32, 35–50) with the blob's head beside it.
    c.fillRect(0, 33, 35, 17, rgb(2, 4, 10));
    c.rect(0, 33, 35, 17, metalRamp()[2]);
    shadedBall(c, 44, 42, 6, 6, blobBody(), 0.3f);
    c.fillRect(41, 40, 7, 2, blobVisor()[3]);
    return c;
}

Canvas energyBar(int hue) {
    Canvas c(64, 12);
    const Ramp& g = glowRamp(hue);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 64; ++x) c.set(x, y, g.shade(0.95f - std::fabs(float(y) - 3.5f) / 9.0f + (x % 8 == 7 ? -0.3f : 0.0f), x, y));
    return c;
}

void starfield(Canvas& c, int x0, int y0, int w, int h, uint64_t seed) {
    Rng rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The same seed drives both the nebula noise and the star positions below.
            float n = fractalNoise(uint32_t(seed), float(x), float(y), 90, 3);
            // Only noise above 0.45 tints the ground, scaled by 1.6, so n = 0.95 gives a mix of
            // 0.8.
            c.set(x0 + x, y0 + y, mix(rgb(4, 4, 14), rgb(30, 16, 56), std::max(0.0f, n - 0.45f) * 1.6f));
        }
    // One star per 300 pixels, which is 655 stars on a 512×384 screen. The blue channel gets +30,
    // capped at 255, for a cool tint.
    for (int i = 0; i < w * h / 300; ++i) {
        int x = rng.range(0, w - 1), y = rng.range(0, h - 1);
        int b = rng.range(90, 255);
        c.set(x0 + x, y0 + y, rgb(b, b, std::min(255, b + 30)));
    }
}

// Orbifrost itself: an ice world lit from the top left.
void planet(Canvas& c, float cx, float cy, float r) {
    // Shades the planet with the rock ramp of colour group 1.
    const GroupStyle& ice = groupStyle(1);
    for (int y = int(cy - r); y <= int(cy + r); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x) {
            float nx = (float(x) - cx) / r, ny = (float(y) - cy) / r;
            float d = nx * nx + ny * ny;
            // Skips pixels outside the disc or off the canvas. Both callers place the disc partly
            // below the bottom edge.
            if (d > 1 || !c.inside(x, y)) continue;
            float nz = std::sqrt(1 - d);
            // nz is the sphere's height at this pixel, and light is its dot product with a
            // direction up, left and forward. The centre of the disc gets 0.6, and the lower right
            // clamps to 0 for a night side.
            float light = std::max(0.0f, -nx * 0.6f - ny * 0.5f + nz * 0.6f);
            // Noise is sampled at y·2.2 against x·0.6, stretching the bands horizontally.
            float bands = fractalNoise(7, float(x) * 0.6f, float(y) * 2.2f, 40, 3);
            c.set(x, y, ice.rock.shade(0.08f + light * 0.8f + (bands - 0.5f) * 0.3f, x, y));
        }
}

void frameBorder(Canvas& c, const Ramp& accent) {
    const Ramp& m = metalRamp();
    int w = c.width(), h = c.height();
    // Ten nested one-pixel rectangles: the two outer ones use shade 4, the two inner ones shade 0,
    // and rings 2–7 alternate between shades 2 and 3.
    for (int k = 0; k < 10; ++k) c.rect(k, k, w - 2 * k, h - 2 * k, m[k < 2 ? 4 : k > 7 ? 0 : 2 + (k % 2)]);
    for (int x : {14, w - 15})
        for (int y : {14, h - 15}) rivet(c, x, y);
    // Accent dashes every 24 px along the top edge.
    for (int x = 40; x < w - 40; x += 24) c.fillRect(x, 3, 10, 3, accent[3]);
}

Canvas titleFrame() {
    Canvas c(512, 384);
    starfield(c, 0, 0, 512, 384, 11);
    planet(c, 430, 390, 170);
    frameBorder(c, glowRamp(0));
    return c;
}

// The flight computer's report screen: a green monitor.
Canvas reportFrame() {
    Canvas c(512, 384);
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 512; ++x) {
            // The vignette is 1 at the centre and reaches 0 on an ellipse with semi-axes 300 and
            // 240. At a corner the sum is about 0.73 + 0.64, so it clamps to the darkest green.
            float vignette = 1.0f - (std::pow((float(x) - 256) / 300, 2.0f) + std::pow((float(y) - 192) / 240, 2.0f));
            // Every third row is dimmed to 60% to give scan lines.
            c.set(x, y, mix(rgb(2, 8, 6), rgb(8, 34, 22), std::max(0.0f, vignette) * (y % 3 == 0 ? 0.6f : 1.0f)));
        }
    // Grid lines every 32 px inside a 20 px margin.
    for (int x = 20; x < 492; x += 32) c.fillRect(x, 20, 1, 344, rgb(10, 44, 30));
    for (int y = 20; y < 364; y += 32) c.fillRect(20, y, 472, 1, rgb(10, 44, 30));
    frameBorder(c, glowRamp(1));
    return c;
}

Canvas startScreen() {
    Canvas c(512, 384);
    starfield(c, 0, 0, 512, 384, 29);
    // The centre sits below the screen, so only the top 154 px of the arc show (560 − 330 = 230).
    planet(c, 256, 560, 330);
    frameBorder(c, glowRamp(0));
    writeText(c, 49, 60, "ORBIFROST", 1, 3);
    writeText(c, 140, 130, "A BLOB IN THE ICE", 3);
    // The blob with its lander, small against the world.
    Canvas blob(32, 32);
    shadedBall(blob, 16, 14, 11, 10.5f, blobBody(), 0.2f);
    blob.fillRect(14, 10, 12, 6, blobVisor()[3]);
    outline(blob, colours::outline);
    c.paste(blob, 240, 250);
    return c;
}

Canvas caption(const char* text, int style) {
    int len = 0;
    // Counts the characters by hand. Empty text gives an 8×20 canvas.
    for (const char* p = text; *p; ++p) ++len;
    // Allows 13 px per character plus 4 px on each side.
    Canvas c(len * 13 + 8, 20);
    writeText(c, 4, 2, text, style);
    return c;
}

}  // namespace

void addScreenPictures(PictureSet& out) {
    out.push_back({"gfx/statuspanel.bmp", statusPanel()});
    // Frame f of this sheet is panelLights(f), so frame 4 is the calm one.
    FrameSheet lights(92, 50, 5, 5);
    for (int f = 0; f < 5; ++f) lights.put(f, panelLights(f));
    out.push_back({"gfx/panellights.bmp", lights.canvas()});
    out.push_back({"gfx/benergy.bmp", energyBar(4)});
    out.push_back({"gfx/bpenergy.bmp", energyBar(1)});
    out.push_back({"gfx/bfenergy.bmp", energyBar(2)});
    out.push_back({"gfx/titleframe.bmp", titleFrame()});
    out.push_back({"gfx/titleframe2.bmp", reportFrame()});
    out.push_back({"gfx/startscreen.bmp", startScreen()});
    out.push_back({"gfx/obloading.bmp", caption("LOADING...", 1)});
    out.push_back({"gfx/obanykey.bmp", caption("PRESS ANY KEY", 3)});
}

}  // namespace assetgen
