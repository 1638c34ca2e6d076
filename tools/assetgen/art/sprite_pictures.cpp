// The player, its platforms, shots and pad, the aliens with their dead pictures, and the explosion.
#include <cmath>

#include "art/palette.h"
#include "art/picture.h"
#include "raster/shading.h"
#include "rng.h"

namespace assetgen {
namespace {

constexpr float pi = 3.14159265f;

// Called last on a picture so the outline traces every part already drawn.
void finish(Canvas& c) {
    outline(c, colours::outline);
}

// The blob: an orange ball robot with a visor, an antenna and a tread. facing −1 left … +1 right.
Canvas blobFrame(float facing, int phase) {
    Canvas c(32, 32);
    const Ramp& metal = metalRamp();
    // Tread.
    c.fillRect(5, 24, 22, 6, metal[1]);
    c.fillRect(6, 23, 20, 1, metal[3]);
    for (int i = 0; i < 6; ++i) {
        // Six studs 4 px apart slide by phase: 3 px per step when facing left, 1 px when facing
        // right. The result wraps modulo 20 to stay within x 6–25. Facing left at phase 2, stud 5
        // lands at 6 + 26 % 20 = 12.
        int x = 6 + ((i * 4 + phase * (facing < 0 ? 3 : 1)) % 20);
        c.fillRect(x, 25, 2, 4, metal[3]);
    }
    c.fillCircle(7, 27, 3, metal[2]);
    c.fillCircle(25, 27, 3, metal[2]);
    // Body.
    float bob = (phase % 2) * 0.6f;
    shadedBall(c, 16, 14.0f + bob, 11, 10.5f, blobBody(), 0.2f);
    // Visor band towards the facing side.
    float vx = 16 + facing * 5;
    for (int y = 10; y < 17; ++y)
        for (int x = 0; x < 32; ++x) {
            float dx = (float(x) + 0.5f - vx) / (7.5f - std::fabs(facing) * 1.5f), dy = (float(y) + 0.5f - 13.0f - bob) / 3.6f;
            if (dx * dx + dy * dy <= 1.0f) c.set(x, y, blobVisor().shade(0.85f - dy * 0.35f - dx * 0.15f, x, y));
        }
    // A two-pixel glint near the visor's left end.
    c.set(int(vx) - 2, 11, colours::white);
    c.set(int(vx) - 1, 11, colours::white);
    // Antenna with a light.
    int ax = 16 - int(facing * 3);
    c.line(ax, 4, ax - int(facing * 2), 0, metal[3]);
    // The tip light alternates between glow shades 3 and 4 with phase parity.
    c.set(ax - int(facing * 2), 0, glowRamp(4)[3 + phase % 2]);
    finish(c);
    return c;
}

Canvas padPicture() {
    Canvas c(32, 16);
    const Ramp& m = metalRamp();
    c.fillRect(2, 2, 28, 6, m[2]);
    c.fillRect(2, 2, 28, 1, m[4]);
    c.fillRect(0, 4, 32, 3, m[3]);
    for (int i = 0; i < 4; ++i) {
        // Each of the four lights has two drips below it, dimmer the further down they are.
        c.fillRect(3 + i * 8, 8, 4, 2, glowRamp(0)[3]);
        c.set(4 + i * 8, 11, glowRamp(0)[2]);
        c.set(5 + i * 8, 13, glowRamp(0)[1]);
    }
    finish(c);
    return c;
}

// A platform of hard light; later frames crack and fade as it runs out.
Canvas platformFrame(int frame) {
    Canvas c(32, 16);
    // Frames 0 and 1 use glow ramp 1, frame 2 uses ramp 2, and frame 3 uses ramp 4.
    const Ramp& g = glowRamp(frame < 2 ? 1 : frame == 2 ? 2 : 4);
    // Seeding by frame makes every frame's holes and cracks the same on each run.
    Rng rng(uint64_t(frame) + 5);
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 31; ++x) {
            float t = 0.85f - float(y) / 20.0f - float(x) / 120.0f;
            // Each pixel is dropped with chance 0.12·frame: 12%, 24% and 36% for frames 1–3. Frame
            // 0 never draws from the generator here.
            if (frame > 0 && rng.chance(0.12f * float(frame))) continue;
            c.set(x, y, g.shade(t, x, y));
        }
    // The top edge is redrawn at full brightness over the holes.
    for (int x = 1; x < 31; ++x) c.set(x, 1, g[4]);
    if (frame > 0)
        for (int k = 0; k < frame * 2; ++k) {
            int x = rng.range(4, 27);
            for (int y = 2; y < 14; ++y) c.clear(x + (y % 3 == 0 ? 1 : 0), y);
        }
    finish(c);
    return c;
}

Canvas boltFrame(int frame) {
    Canvas c(32, 32);
    const Ramp& g = glowRamp(4);
    // Even frames are 20 px long and odd frames 22 px.
    int len = 20 + (frame % 2) * 2;
    for (int x = 0; x < len; ++x)
        for (int y = -2; y <= 2; ++y) {
            // Brightness falls by 0.3 per row away from the centre line and by up to 0.3 toward
            // the tail.
            float t = 1.0f - float(std::abs(y)) * 0.3f - float(len - x) / float(len) * 0.3f;
            // The outer rows are kept only where (x + frame) % 3 == 0, so the dashes march along
            // between frames.
            if (std::abs(y) == 2 && (x + frame) % 3) continue;
            c.set(6 + x, 15 + y, g.shade(t, x, y));
        }
    // A white head at x 24–26. This picture and the orb are left without an outline.
    c.fillRect(24, 14, 3, 3, colours::white);
    return c;
}

Canvas orbFrame(int frame) {
    Canvas c(32, 32);
    // The radius alternates between 6 and 7.
    float r = 6.0f + float(frame % 2);
    shadedBall(c, 16, 16, r, r, glowRamp(0), 0.5f);
    for (int k = 0; k < 4; ++k) {
        // Four sparks sit 3 px beyond the rim and turn 0.4 rad per frame.
        float a = float(k) * pi / 2 + float(frame) * 0.4f;
        c.set(16 + int(std::cos(a) * (r + 3)), 16 + int(std::sin(a) * (r + 3)), glowRamp(0)[3]);
    }
    return c;
}

Canvas fragmentFrame(int frame) {
    Canvas c(32, 32);
    // A pentagon whose corner angles are jittered ±0.3 rad and whose radii run 5–9. The per-frame
    // seed gives each fragment its own fixed shape.
    Rng rng(uint64_t(frame) * 11 + 3);
    std::vector<float> poly;
    for (int k = 0; k < 5; ++k) {
        float a = float(k) * 2 * pi / 5 + rng.range(-0.3f, 0.3f);
        float r = rng.range(5.0f, 9.0f);
        poly.push_back(16 + std::cos(a) * r);
        poly.push_back(16 + std::sin(a) * r);
    }
    c.fillPolygon(poly, blobBody()[2]);
    rimLight(c, 0.5f, 0.4f);
    finish(c);
    return c;
}

// ---- aliens ----

struct AlienLook {
    // Selects the drawing case in alienFrame. 14 and above fall to the worm.
    int shape;
    int hue;  // glow ramp for the body
};

Ramp deadRamp(const Ramp& r) {
    std::vector<Rgb> shades;
    for (int i = 0; i < r.size(); ++i) {
        Rgb c = r[i];
        // Luminance weighted 0.3, 0.5 and 0.2, so rgb(100, 200, 50) gives 140. That grey is warmed
        // (green 90%, blue 80%) and then mixed a quarter toward a dull red.
        int grey = (c.r * 3 + c.g * 5 + c.b * 2) / 10;
        shades.push_back(mix(rgb(grey, grey * 9 / 10, grey * 8 / 10), rgb(90, 30, 30), 0.25f));
    }
    return Ramp(shades);
}

void eyes(Canvas& c, float x, float y, float gap, bool dead, int count = 2) {
    for (int i = 0; i < count; ++i) {
        // With count 1, gap is ignored and a single eye is centred on x.
        float ex = x + (count == 1 ? 0 : (i == 0 ? -gap : gap));
        // A dead eye is drawn as a small X. A live eye is a white disc with a two-pixel pupil.
        if (dead) {
            c.line(int(ex) - 1, int(y) - 1, int(ex) + 1, int(y) + 1, colours::outline);
            c.line(int(ex) + 1, int(y) - 1, int(ex) - 1, int(y) + 1, colours::outline);
        } else {
            c.fillCircle(ex, y, 2.2f, colours::white);
            c.set(int(ex), int(y), colours::outline);
            c.set(int(ex) + 1, int(y), colours::outline);
        }
    }
}

Canvas alienFrame(int kind, int phase, bool dead) {
    Canvas c(32, 32);
    // kind must be 0–15. Kinds 0 and 15 share the slime shape and differ only in hue.
    static const AlienLook looks[16] = {{0, 1}, {1, 4}, {2, 3}, {3, 0}, {4, 4}, {5, 2}, {6, 5}, {7, 3},
                                        {8, 5}, {9, 2}, {10, 0}, {11, 6}, {12, 1}, {13, 5}, {14, 6}, {0, 3}};
    const AlienLook& look = looks[kind];
    Ramp body = dead ? deadRamp(glowRamp(look.hue)) : glowRamp(look.hue);
    // For phases 0–3 this gives 0, 1, about 0 and −1.
    float w = std::sin(float(phase) * pi / 2);  // −1 … 1 wobble
    switch (look.shape) {
        case 0: {  // slime
            // The slime flattens as it rises: w = 1 gives radii 12 and 8 with the centre one pixel
            // higher.
            shadedBall(c, 16, 20 - w, 11 + w, 9 - w, body);
            for (int i = 0; i < 3; ++i) c.fillCircle(8.0f + float(i) * 8, 28, 3, body[1]);
            eyes(c, 16, 18 - w, 4, dead);
            break;
        }
        case 1: {  // floating eye
            shadedBall(c, 16, 16 + w, 11, 11, metalRamp());
            shadedBall(c, 16 + w * 2, 16 + w, 6, 6, body, 0.4f);
            c.fillCircle(16 + w * 2, 16 + w, 2.5f, dead ? body[0] : colours::outline);
            c.set(14, 13, colours::white);
            // The tendrils' lower ends shift 1 px on odd phases.
            for (int k = 0; k < 4; ++k) c.line(8 + k * 5, 26 + int(w), 7 + k * 5 + phase % 2, 31, body[1]);
            break;
        }
        case 2: {  // bat
            // The wing tips move ±6 px.
            float flap = w * 6;
            c.fillPolygon({16, 14, 2, 8 + flap, 6, 20, 11, 17}, body[1]);
            c.fillPolygon({16, 14, 30, 8 + flap, 26, 20, 21, 17}, body[1]);
            shadedBall(c, 16, 16, 6, 7, body);
            c.fillPolygon({12, 10, 13, 5, 15, 10}, body[2]);
            c.fillPolygon({17, 10, 19, 5, 20, 10}, body[2]);
            eyes(c, 16, 15, 2.5f, dead);
            break;
        }
        case 3: {  // jellyfish
            shadedBall(c, 16, 12, 11, 8, body, 0.35f);
            c.fillRect(5, 12, 23, 3, body[2]);
            for (int k = 0; k < 5; ++k)
                for (int y = 15; y < 30; ++y) c.set(7 + k * 4 + int(std::sin(float(y) * 0.5f + float(phase + k)) * 1.5f), y, body[3 - (y > 24)]);
            eyes(c, 16, 11, 4, dead);
            break;
        }
        case 4: {  // the spiky one
            // The star turns π/8 per phase. Each of the ten spikes is a triangle from radius 8 out
            // to 15, with its base 0.25 rad to each side.
            float rot = float(phase) * pi / 8;
            for (int k = 0; k < 10; ++k) {
                float a = rot + float(k) * 2 * pi / 10;
                c.fillPolygon({16 + std::cos(a - 0.25f) * 8, 16 + std::sin(a - 0.25f) * 8, 16 + std::cos(a) * 15,
                               16 + std::sin(a) * 15, 16 + std::cos(a + 0.25f) * 8, 16 + std::sin(a + 0.25f) * 8},
                              dead ? body[2] : glowRamp(6)[3]);
            }
            shadedBall(c, 16, 16, 9, 9, body);
            // Only the dead face uses eyes. The live one gets slanted brows and a mouth instead.
            if (dead) eyes(c, 16, 15, 3, true);
            else {
                c.fillPolygon({10, 12, 15, 15, 10, 16}, glowRamp(6)[4]);
                c.fillPolygon({22, 12, 17, 15, 22, 16}, glowRamp(6)[4]);
                c.fillRect(12, 19, 8, 2, colours::outline);
            }
            break;
        }
        case 5: {  // crab
            shadedBall(c, 16, 18, 10, 7, body);
            for (int side = -1; side <= 1; side += 2) {
                // The two claws bob in opposite directions.
                c.fillCircle(16 + float(side) * 12, 12 - w * side, 3.5f, body[3]);
                c.line(16 + side * 8, 17, 16 + side * 11, 13, body[1]);
                // Each leg's end row alternates with (l + phase) % 2, so neighbouring legs step
                // out of time.
                for (int l = 0; l < 3; ++l) c.line(16 + side * (4 + l * 3), 23, 16 + side * (6 + l * 3), 29 - (l + phase) % 2, body[1]);
            }
            eyes(c, 16, 15, 3, dead);
            break;
        }
        case 6: {  // wisp
            for (int y = 4; y < 30; ++y)
                for (int x = 4; x < 28; ++x) {
                    float dx = (float(x) - 16.0f - std::sin(float(y) * 0.3f + float(phase)) * 3) / 10.0f, dy = (float(y) - 13.0f) / 11.0f;
                    // Below the centre the vertical term is halved, stretching the tail down to
                    // about row 28.
                    float d = dx * dx + (dy > 0 ? dy * dy * 0.5f : dy * dy);
                    // Below row 24, every fourth diagonal pixel is skipped to fray the tail.
                    if (d < 1.0f && !(y > 24 && (x + y + phase) % 4 == 0)) c.set(x, y, body.shade(0.95f - d * 0.7f, x, y));
                }
            eyes(c, 16, 12, 4, dead);
            break;
        }
        case 7: {  // crystal creature
            c.fillPolygon({16, 2, 25, 14, 20, 30, 12, 30, 7, 14}, body[2]);
            c.fillPolygon({16, 2, 16, 30, 12, 30, 7, 14}, body[3]);
            c.fillPolygon({16, 2, 11, 12, 16, 14}, body[4]);
            c.fillPolygon({6, 18 + w * 2, 2, 12, 3, 22}, body[1]);
            c.fillPolygon({26, 18 - w * 2, 30, 12, 29, 22}, body[1]);
            eyes(c, 16, 16, 3, dead);
            break;
        }
        case 8: {  // drone
            shadedBall(c, 16, 17, 10, 8, metalRamp());
            c.fillRect(3, 8 - phase % 2, 26, 2, metalRamp()[4]);
            c.line(16, 9, 16, 11, metalRamp()[2]);
            c.fillRect(10, 16, 12, 4, colours::outline);
            // The eye slides one pixel per phase across the dark slot, from x 12 to x 15.
            c.fillRect(12 + phase, 17, 3, 2, dead ? metalRamp()[2] : body[4]);
            break;
        }
        case 9: {  // fire sprite
            for (int y = 2; y < 30; ++y)
                for (int x = 4; x < 28; ++x) {
                    float flick = std::sin(float(y) * 0.7f + float(phase) * 1.7f) * 2.0f;
                    // The half-width grows as 3 + 0.32·y, from about 3.6 at the top to 12.3 at row
                    // 29. The flicker is scaled by (30 − y)/28, so the tip sways most.
                    float dx = (float(x) - 16.0f - flick * float(30 - y) / 28.0f) / (3.0f + float(y) * 0.32f);
                    float d = std::fabs(dx);
                    if (d < 1.0f) c.set(x, y, body.shade(1.1f - d * 0.6f - float(y) / 60.0f, x, y));
                }
            eyes(c, 16, 20, 3, dead);
            break;
        }
        case 10: {  // octo
            shadedBall(c, 16, 12, 10, 9, body);
            for (int k = 0; k < 4; ++k) {
                float x0 = 8.0f + float(k) * 5.5f;
                // Each tentacle is a stack of circles, one per row. Its wave is offset by k so the
                // four tentacles move out of step.
                for (int y = 18; y < 30; ++y) c.fillCircle(x0 + std::sin(float(y) * 0.4f + float(phase + k)) * 2.0f, float(y), 1.6f, body[2]);
            }
            eyes(c, 16, 12, 4, dead);
            break;
        }
        case 11: {  // moth
            float flap = 1.0f + w * 0.3f;
            c.fillEllipse(9, 13, 7 * flap, 9, body[2]);
            c.fillEllipse(23, 13, 7 * flap, 9, body[2]);
            c.fillCircle(9, 12, 3, body[4]);
            c.fillCircle(23, 12, 3, body[4]);
            shadedBall(c, 16, 17, 4, 10, metalRamp());
            eyes(c, 16, 10, 2, dead);
            break;
        }
        case 12: {  // spore pod
            shadedBall(c, 16, 17, 10 + w, 11 - w, body);
            for (int k = 0; k < 6; ++k) {
                float a = float(k) * pi / 3 + float(phase) * 0.3f;
                c.fillCircle(16 + std::cos(a) * 6, 17 + std::sin(a) * 6, 1.5f, body[4]);
            }
            eyes(c, 16, 16, 0, dead, 1);
            break;
        }
        case 13: {  // saucer
            shadedBall(c, 16, 12, 7, 6, blobVisor(), 0.3f);
            c.fillEllipse(16, 18, 15, 5, metalRamp()[3]);
            c.fillEllipse(16, 17, 15, 2, metalRamp()[4]);
            for (int k = 0; k < 5; ++k) c.set(5 + k * 5, 19, (k + phase) % 3 == 0 ? body[4] : body[1]);
            // Only a live saucer has a beam, drawn on alternating rows. Its half-width y − 21
            // widens from 2 to 9.
            if (!dead)
                for (int y = 23; y < 31; ++y)
                    if ((y + phase) % 2) c.line(16 - (y - 21), y, 16 + (y - 21), y, body[1]);
            break;
        }
        default: {  // worm
            // Segments are drawn from the right: k = 4, at x 24, comes first. The head is drawn
            // last, over them all.
            for (int k = 4; k >= 0; --k) {
                float x = 8 + float(k) * 4, y = 20 + std::sin(float(k + phase) * 1.2f) * 4;
                shadedBall(c, x, y, 5, 5, body);
            }
            shadedBall(c, 24, 14 + w, 7, 7, body);
            eyes(c, 25, 13 + w, 2.5f, dead);
            break;
        }
    }
    // Three slashes across the upper part mark every dead picture.
    if (dead)
        for (int k = 0; k < 3; ++k) c.line(8 + k * 7, 6 + k * 3, 12 + k * 7, 12 + k * 3, colours::outline);
    finish(c);
    return c;
}

// The swirl of an alien taking form.
Canvas swirlFrame(int phase, bool bright) {
    Canvas c(32, 32);
    // The bright swirl uses glow ramp 0 and the dim one ramp 3.
    const Ramp& g = glowRamp(bright ? 0 : 3);
    for (int arm = 0; arm < 3; ++arm)
        for (float t = 0; t < 1.0f; t += 0.01f) {
            // Each arm turns 1.2 times over its length, the arms are 120° apart, and the whole
            // swirl turns π/6 per phase. Dots shrink from about 2.2 to 1.2 toward the rim.
            float a = t * 2.4f * pi + float(arm) * 2 * pi / 3 + float(phase) * pi / 6;
            float r = t * 14;
            c.fillCircle(16 + std::cos(a) * r, 16 + std::sin(a) * r, 1.2f + (1 - t), g.shade(1.0f - t * 0.7f, int(a * 3), int(r)));
        }
    c.fillCircle(16, 16, 3, colours::white);
    return c;
}

Canvas explosionFrame(int frame) {
    Canvas c(32, 32);
    Rng rng(uint64_t(frame) * 17 + 2);
    // The radius grows 3.5 px per frame: 5, 8.5, 12 and 15.5.
    float r = 5.0f + float(frame) * 3.5f;
    const Ramp& fire = glowRamp(2);
    for (int k = 0; k < 9; ++k) {
        float a = rng.range(0.0f, 2 * pi), d = rng.range(0.0f, r * 0.6f);
        // In frame 3 the nine puffs shrink to 70% and switch to the metal ramp, turning to smoke.
        float rr = r * rng.range(0.35f, 0.6f) * (frame == 3 ? 0.7f : 1.0f);
        shadedBall(c, 16 + std::cos(a) * d, 16 + std::sin(a) * d, rr, rr, frame == 3 ? metalRamp() : fire, 0.5f);
    }
    // Only frames 0 and 1 keep the white core, of radius 4 and then 6.
    if (frame < 2) c.fillCircle(16, 16, 4.0f + float(frame) * 2, colours::white);
    for (int k = 0; k < 8; ++k) {
        // Eight sparks sit 2 px beyond the radius and turn 1 rad per frame.
        float a = float(k) * pi / 4 + float(frame);
        c.set(16 + int(std::cos(a) * (r + 2)), 16 + int(std::sin(a) * (r + 2)), fire[4]);
    }
    return c;
}

}  // namespace

void addSpritePictures(PictureSet& out) {
    FrameSheet blob(32, 32, 11, 11);
    // Frames 0–3 walk left through phases 0–3. Frames 4–6 turn from −0.45 through 0 to 0.45 at
    // phase 0. Frames 7–10 walk right.
    const float facing[11] = {-1, -1, -1, -1, -0.45f, 0, 0.45f, 1, 1, 1, 1};
    const int phase[11] = {0, 1, 2, 3, 0, 0, 0, 0, 1, 2, 3};
    for (int f = 0; f < 11; ++f) blob.put(f, blobFrame(facing[f], phase[f]));
    out.push_back({"gfx/blob.bmp", blob.canvas()});
    out.push_back({"gfx/blobpad.bmp", padPicture()});

    // Five four-frame sheets, all filled in the one loop below.
    FrameSheet plat(32, 16, 4, 4), frags(32, 32, 4, 4), fire1(32, 32, 4, 4), fire2(32, 32, 4, 4), boom(32, 32, 4, 4);
    for (int f = 0; f < 4; ++f) {
        plat.put(f, platformFrame(f));
        frags.put(f, fragmentFrame(f));
        fire1.put(f, boltFrame(f));
        fire2.put(f, orbFrame(f));
        boom.put(f, explosionFrame(f));
    }
    out.push_back({"gfx/jumpplat.bmp", plat.canvas()});
    out.push_back({"gfx/blobfrags.bmp", frags.canvas()});
    out.push_back({"gfx/blobfire1.bmp", fire1.canvas()});
    out.push_back({"gfx/blobfire2.bmp", fire2.canvas()});
    out.push_back({"gfx/aliendeath.bmp", boom.canvas()});

    // Two passes build a live sheet and a dead sheet. Slots 0–63 hold 16 kinds × 4 phases, and the
    // swirls fill 64–71.
    for (int dead = 0; dead < 2; ++dead) {
        FrameSheet aliens(32, 32, 72, 8);
        for (int kind = 0; kind < 16; ++kind)
            for (int p = 0; p < 4; ++p) aliens.put(kind * 4 + p, alienFrame(kind, p, dead == 1));
        for (int p = 0; p < 4; ++p) {
            // The dim and bright swirls swap places between the two sheets. On the live sheet,
            // 64–67 are dim and 68–71 bright; on the dead sheet it is the reverse.
            aliens.put(64 + p, swirlFrame(p, dead == 1));
            aliens.put(68 + p, swirlFrame(p, dead == 0));
        }
        out.push_back({dead ? "gfx/aliensdead.bmp" : "gfx/aliens.bmp", aliens.canvas()});
    }
}

}  // namespace assetgen
