// Things the player collects or visits: power-ups, the core elements with the two cards, the pyramid.
#include <cmath>
#include <vector>

#include "art/palette.h"
#include "art/picture.h"
#include "raster/shading.h"

namespace assetgen {
namespace {

constexpr float pi = 3.14159265f;

// Two circles form the lobes and a triangle the point. For s = 5 at (16, 14) the lobes sit at
// (13.5, 13) and (18.5, 13) with radius 2.75, and the point reaches (16, 19.5).
void heart(Canvas& c, float cx, float cy, float s, Rgb col) {
    c.fillCircle(cx - s * 0.5f, cy - s * 0.2f, s * 0.55f, col);
    c.fillCircle(cx + s * 0.5f, cy - s * 0.2f, s * 0.55f, col);
    c.fillPolygon({cx - s * 1.05f, cy, cx + s * 1.05f, cy, cx, cy + s * 1.1f}, col);
}

void bolt(Canvas& c, float cx, float cy, float s, Rgb col) {
    c.fillPolygon({cx + s * 0.2f, cy - s, cx - s * 0.6f, cy + s * 0.15f, cx, cy + s * 0.15f, cx - s * 0.2f, cy + s,
                   cx + s * 0.6f, cy - s * 0.15f, cx, cy - s * 0.15f},
                  col);
}

// A glass capsule on a small base with the kind's sign inside.
Canvas powerup(int kind) {
    // kind runs 1–8 as addItemPictures passes it. hues[kind − 1] gives the glass hue 4 for kinds
    // 1–3, hue 2 for 4–5, hue 1 for 6, hue 5 for 7 and hue 6 for 8.
    Canvas c(32, 32);
    static const int hues[8] = {4, 4, 4, 2, 2, 1, 5, 6};
    const Ramp& g = glowRamp(hues[kind - 1]);
    c.fillRect(7, 26, 18, 5, metalRamp()[2]);
    c.fillRect(7, 26, 18, 1, metalRamp()[4]);
    shadedBall(c, 16, 15, 11, 11, g, 0.35f);
    Rgb sign = colours::white;
    // Kinds 1–3 are hearts of three sizes (kind 3 adds one pixel above), 4–5 are bolts of two
    // sizes, 6 is two stacked bars and 7 is three coloured dots. The default, reached here only by
    // kind 8, is a tiny blob body with its visor.
    switch (kind) {
        case 1: heart(c, 16, 14, 5, sign); break;
        case 2: heart(c, 16, 15, 3.5f, sign); break;
        case 3: heart(c, 16, 14, 6.5f, sign); c.set(16, 6, sign); break;
        case 4: bolt(c, 16, 15, 7, sign); break;
        case 5: bolt(c, 16, 15, 5, sign); break;
        case 6: c.fillRect(10, 16, 12, 4, sign); c.fillRect(13, 10, 6, 4, sign); break;
        case 7:
            c.fillCircle(12, 17, 3, glowRamp(4)[3]);
            c.fillCircle(20, 17, 3, glowRamp(1)[3]);
            c.fillCircle(16, 11, 3, glowRamp(2)[3]);
            break;
        default:
            shadedBall(c, 16, 15, 6, 6, blobBody(), 0.3f);
            c.fillRect(12, 13, 8, 3, blobVisor()[3]);
            break;
    }
    // The highlight goes after the sign so it lies on top, at the upper left to match the top-left
    // light.
    c.fillEllipse(11, 9, 3, 2, mix(g[4], colours::white, 0.6f));
    outline(c, colours::outline);
    return c;
}

// The planet core: a glowing sphere of 96 px whose nine pieces are elements 1–9.
Canvas coreSphere(int variant) {
    Canvas c(96, 96);
    // Variant 2 uses hue 6 and the others hue 2; variant 1 differs only by the +0.15 added to t.
    const Ramp& magma = glowRamp(variant == 2 ? 6 : 2);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            // Maps the pixel onto a unit disc of radius 44 around the centre 47.5, leaving about 4
            // px of margin; pixels with d > 1 stay empty.
            float nx = (float(x) - 47.5f) / 44, ny = (float(y) - 47.5f) / 44;
            float d = nx * nx + ny * ny;
            if (d > 1) continue;
            float nz = std::sqrt(1 - d);
            float veins = std::fabs(std::sin(nx * 9 + std::sin(ny * 7) * 2)) < 0.18f ? 0.35f : 0.0f;
            // Light comes from the upper left and front along (−0.5, −0.6, 0.6). At the centre nx
            // = ny = 0 and nz = 1, so t = 0.25 + 0.55 × 0.6 = 0.58 before veins and variant lift.
            float t = 0.25f + 0.55f * std::max(0.0f, -nx * 0.5f - ny * 0.6f + nz * 0.6f) + veins + (variant == 1 ? 0.15f : 0.0f);
            c.set(x, y, magma.shade(t, x, y));
        }
    outline(c, colours::outline);
    return c;
}

// Elements 10–24: gems and ores; 10–14 are also the security symbols.
Canvas element(int kind, int variant) {
    Canvas c(32, 32);
    // kind − 10 indexes 0–14. Shape repeats every 8 kinds, so kind 18 is a triangle like kind 10,
    // but in hue 3.
    static const int hues[15] = {0, 1, 2, 3, 4, 5, 6, 0, 3, 1, 4, 2, 5, 6, 0};
    const Ramp& g = glowRamp(hues[kind - 10]);
    float lift = variant == 1 ? 0.2f : 0.0f;
    int shape = (kind - 10) % 8;
    std::vector<float> poly;
    switch (shape) {
        case 0: poly = {16, 4, 28, 26, 4, 26}; break;                          // triangle
        case 1: break;                                                          // orb
        case 2: poly = {6, 6, 26, 6, 26, 26, 6, 26}; break;                     // square
        case 3:                                                                 // star
            for (int k = 0; k < 10; ++k) {
                float a = float(k) * pi / 5 - pi / 2, r = k % 2 ? 5.5f : 13;
                poly.push_back(16 + std::cos(a) * r);
                poly.push_back(16 + std::sin(a) * r);
            }
            break;
        case 4: poly = {16, 3, 28, 16, 16, 29, 4, 16}; break;                   // diamond
        case 5: poly = {10, 4, 22, 4, 28, 16, 22, 28, 10, 28, 4, 16}; break;    // hexagon
        case 6: poly = {16, 3, 22, 12, 20, 29, 12, 29, 10, 12}; break;          // crystal
        default: poly = {6, 20, 10, 8, 20, 5, 27, 14, 24, 26, 12, 28}; break;   // nugget
    }
    if (shape == 1) shadedBall(c, 16, 16, 11, 11, g, 0.3f + lift);
    else {
        c.fillPolygon(poly, g[2]);
        // The diagonal falloff gives t = 0.75 − 12 / 70 ≈ 0.58 at (6, 6) and about 0.01 at (26,
        // 26). Pixels where (3x + y) % 11 == 0 gain 0.25 as sparkles.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (c.filled(x, y)) c.set(x, y, g.shade(0.75f + lift - (float(x) + float(y)) / 70.0f + ((x * 3 + y) % 11 == 0 ? 0.25f : 0.0f), x, y));
        rimLight(c, 0.45f, 0.35f);
    }
    if (kind >= 15) c.fillCircle(12, 11, 1.5f, colours::white);
    outline(c, colours::outline);
    return c;
}

// A segment of the core: the sphere cut in nine, each piece edged so it also stands alone.
Canvas corePiece(const Canvas& core, int piece) {
    // Pieces are numbered row by row over the 3 × 3 grid, so piece 5 is the 32 × 32 square at (64,
    // 32).
    Canvas c = core.crop(piece % 3 * 32, piece / 3 * 32, 32, 32);
    // Clearing the border first lets the next pass find empty neighbours along the cut lines, so
    // cut sides get the outline like the sphere's rim.
    for (int i = 0; i < 32; ++i) {
        c.clear(i, 0), c.clear(i, 31), c.clear(0, i), c.clear(31, i);
    }
    for (int y = 1; y < 31; ++y)
        for (int x = 1; x < 31; ++x)
            if (c.filled(x, y) && (!c.filled(x - 1, y) || !c.filled(x, y - 1) || !c.filled(x + 1, y) || !c.filled(x, y + 1)))
                c.set(x, y, colours::outline);
    return c;
}

Canvas card(bool keycard) {
    Canvas c(32, 32);
    const Ramp& g = glowRamp(keycard ? 6 : 0);
    c.fillRect(4, 8, 24, 17, g[2]);
    c.fillRect(4, 8, 24, 1, g[4]);
    c.fillRect(4, 8, 1, 17, g[3]);
    c.fillRect(6, 12, 8, 6, keycard ? metalRamp()[4] : colours::white);
    c.fillRect(16, 12, 10, 2, g[0]);
    c.fillRect(16, 16, 8, 2, g[0]);
    c.fillRect(6, 21, 20, 2, keycard ? g[0] : glowRamp(4)[2]);
    outline(c, colours::outline);
    return c;
}

// Variant 1 glows; variant 2 is the scanner's white-hot highlight.
Canvas variantOf(const Canvas& base, int variant) {
    // Variant 0 returns the picture unchanged; the other variants rebuild only filled pixels, so
    // transparency carries over.
    if (variant == 0) return base;
    Canvas c(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (!base.filled(x, y)) continue;
            Rgb p = base.at(x, y);
            // Variant 2 sets each channel to 255 minus a third of it (blue a quarter), then mixes
            // by 0.35 with glowRamp(0)[3]; metal (90, 98, 114) first becomes (225, 223, 227).
            c.set(x, y, variant == 1 ? mix(p, colours::white, 0.3f) : mix(rgb(255 - p.r / 3, 255 - p.g / 3, 255 - p.b / 4), glowRamp(0)[3], 0.35f));
        }
    if (variant == 1) {
        Canvas halo = c;
        outline(halo, glowRamp(6)[3]);
        return halo;
    }
    return c;
}

Canvas pyramid() {
    Canvas c(32, 32);
    const Ramp& stone = glowRamp(6);
    for (int y = 4; y < 30; ++y) {
        // The half-width grows from 0 at row 4 to 25 × 14 / 26 = 13 at row 29, so the base spans x
        // 3–29. Every fifth row is darkened by 0.15 as a course.
        int half = (y - 4) * 14 / 26;
        for (int x = 16 - half; x <= 16 + half; ++x) {
            bool lit = x < 16;
            bool course = (y % 5) == 0;
            c.set(x, y, stone.shade((lit ? 0.7f : 0.35f) - (course ? 0.15f : 0.0f), x, y));
        }
    }
    c.fillRect(13, 22, 6, 8, colours::deep);
    c.fillRect(14, 23, 4, 7, glowRamp(0)[1]);
    c.fillCircle(16, 12, 2, glowRamp(0)[4]);
    c.fillRect(2, 30, 28, 2, groupStyle(9).rock[2]);
    outline(c, colours::outline);
    return c;
}

}  // namespace

void addItemPictures(PictureSet& out) {
    FrameSheet ups(32, 32, 8, 8);
    for (int k = 1; k <= 8; ++k) ups.put(k - 1, powerup(k));
    out.push_back({"gfx/powerups.bmp", ups.canvas()});

    // 78 cells at 13 to a row fill six rows: three variants of 26 items.
    FrameSheet elements(32, 32, 78, 13);
    for (int variant = 0; variant < 3; ++variant) {
        Canvas core = coreSphere(variant);
        for (int item = 1; item <= 26; ++item) {
            // Items 1–9 are sphere pieces, 10–24 elements, 25 the plain card and 26 the keycard.
            // Pieces skip variantOf because coreSphere already varies them.
            Canvas base = item <= 9 ? corePiece(core, item - 1)
                        : item <= 24 ? element(item, variant)
                                     : card(item == 26);
            // The cell is item − 1 + 26 × variant, so item 12 in variant 2 lands in cell 63,
            // column 11 of row 4.
            elements.put(item - 1 + 26 * variant, item <= 9 ? base : variantOf(base, variant));
        }
    }
    out.push_back({"gfx/coreelements.bmp", elements.canvas()});
    out.push_back({"gfx/cheops.bmp", pyramid()});
}

}  // namespace assetgen
