/*
 * Defines the colour tables the palette header declares: ten group styles, the blob and metal
 * ramps and seven glow ramps. Each table is a function-local static, built once on first call, so
 * the references returned stay valid for the rest of the run and every picture reads the same
 * colours. Each ramp runs dark to light, so index 0 is its deepest shade.
 */
#include "art/palette.h"

namespace assetgen {

const GroupStyle& groupStyle(int group) {
    // Each style gives its name, surface kind, a six-shade body ramp, a four-shade cap ramp and
    // one accent colour; entries run from group 1 to group 10.
    static const GroupStyle styles[10] = {
        {"frost", Surface::ice,
         Ramp{rgb(22, 34, 70), rgb(36, 68, 118), rgb(58, 110, 160), rgb(96, 160, 204), rgb(156, 210, 236), rgb(226, 246, 255)},
         Ramp{rgb(120, 170, 210), rgb(190, 226, 246), rgb(236, 250, 255), rgb(255, 255, 255)}, rgb(120, 240, 255)},
        {"slate", Surface::stone,
         Ramp{rgb(24, 26, 40), rgb(42, 47, 66), rgb(66, 72, 96), rgb(98, 106, 132), rgb(138, 146, 170), rgb(190, 196, 214)},
         Ramp{rgb(90, 104, 130), rgb(140, 156, 182), rgb(196, 208, 226), rgb(230, 236, 246)}, rgb(110, 170, 255)},
        {"moss", Surface::stone,
         Ramp{rgb(24, 30, 24), rgb(40, 52, 38), rgb(62, 78, 56), rgb(92, 110, 80), rgb(128, 146, 110), rgb(176, 192, 150)},
         Ramp{rgb(30, 76, 26), rgb(62, 128, 36), rgb(118, 184, 60), rgb(190, 230, 110)}, rgb(140, 255, 120)},
        {"ochre", Surface::stone,
         Ramp{rgb(40, 24, 14), rgb(70, 42, 24), rgb(112, 70, 40), rgb(156, 104, 58), rgb(198, 148, 88), rgb(236, 206, 150)},
         Ramp{rgb(160, 120, 60), rgb(210, 170, 96), rgb(240, 214, 150), rgb(255, 240, 200)}, rgb(255, 190, 70)},
        {"amethyst", Surface::stone,
         Ramp{rgb(30, 16, 42), rgb(54, 32, 76), rgb(84, 52, 112), rgb(120, 80, 150), rgb(164, 124, 192), rgb(216, 184, 236)},
         Ramp{rgb(150, 70, 170), rgb(210, 110, 220), rgb(246, 170, 250), rgb(255, 230, 255)}, rgb(255, 110, 230)},
        {"ember", Surface::stone,
         Ramp{rgb(30, 12, 12), rgb(58, 22, 18), rgb(92, 34, 24), rgb(134, 56, 32), rgb(180, 96, 44), rgb(236, 156, 70)},
         Ramp{rgb(120, 30, 10), rgb(210, 80, 20), rgb(255, 160, 40), rgb(255, 230, 120)}, rgb(255, 120, 30)},
        {"steel", Surface::metal,
         Ramp{rgb(20, 24, 30), rgb(38, 44, 54), rgb(60, 68, 80), rgb(88, 98, 112), rgb(128, 138, 152), rgb(182, 190, 200)},
         Ramp{rgb(40, 36, 20), rgb(230, 180, 30), rgb(250, 210, 60), rgb(255, 240, 150)}, rgb(255, 200, 80)},
        {"circuit", Surface::circuit,
         Ramp{rgb(10, 26, 30), rgb(18, 46, 56), rgb(28, 72, 82), rgb(42, 104, 112), rgb(62, 148, 148), rgb(124, 208, 196)},
         Ramp{rgb(20, 80, 60), rgb(40, 160, 110), rgb(90, 230, 160), rgb(200, 255, 220)}, rgb(90, 255, 170)},
        {"gold", Surface::brick,
         Ramp{rgb(42, 32, 12), rgb(74, 58, 22), rgb(116, 96, 36), rgb(160, 138, 58), rgb(204, 182, 90), rgb(242, 228, 160)},
         Ramp{rgb(150, 120, 50), rgb(210, 180, 90), rgb(240, 220, 140), rgb(255, 246, 200)}, rgb(60, 230, 210)},
        {"basalt", Surface::columns,
         Ramp{rgb(14, 14, 20), rgb(26, 26, 36), rgb(40, 40, 56), rgb(58, 58, 80), rgb(86, 86, 114), rgb(126, 126, 160)},
         Ramp{rgb(40, 60, 100), rgb(70, 110, 170), rgb(120, 170, 230), rgb(200, 230, 255)}, rgb(80, 160, 255)},
    };
    // Adding 10 before the modulo wraps group 0 to the last entry. Groups 1–10 map to entries 0–9,
    // and group 11 wraps to the first.
    return styles[(group - 1 + 10) % 10];
}

// Six shades, so blobBody()[5] is its palest; the powerup of kind 8 is drawn with it.
const Ramp& blobBody() {
    static const Ramp r{rgb(70, 30, 20), rgb(140, 60, 24), rgb(210, 110, 30), rgb(246, 168, 48), rgb(255, 220, 110), rgb(255, 250, 210)};
    return r;
}
// Only five shades, one fewer than the body ramp, so index 4 is its top.
const Ramp& blobVisor() {
    static const Ramp r{rgb(10, 40, 70), rgb(20, 90, 140), rgb(40, 170, 220), rgb(140, 240, 255), rgb(240, 255, 255)};
    return r;
}
// Six neutral shades from near-black to near-white, used for bases, vents, cables, chips and the
// keycard's chip.
const Ramp& metalRamp() {
    static const Ramp r{rgb(28, 30, 40), rgb(54, 60, 74), rgb(90, 98, 114), rgb(138, 146, 162), rgb(196, 202, 214), rgb(240, 244, 250)};
    return r;
}
// Seven ramps of five shades each, listed by hue 0–6. Index 4 is the lightest, and in hues 0 and 6
// it is pure white.
const Ramp& glowRamp(int hue) {
    static const Ramp ramps[7] = {
        Ramp{rgb(10, 50, 80), rgb(20, 120, 170), rgb(60, 200, 240), rgb(170, 250, 255), rgb(255, 255, 255)},
        Ramp{rgb(10, 60, 30), rgb(30, 140, 60), rgb(80, 220, 100), rgb(190, 255, 170), rgb(255, 255, 240)},
        Ramp{rgb(80, 40, 10), rgb(170, 90, 20), rgb(240, 170, 40), rgb(255, 230, 130), rgb(255, 255, 230)},
        Ramp{rgb(70, 10, 70), rgb(150, 30, 150), rgb(230, 80, 220), rgb(255, 170, 250), rgb(255, 240, 255)},
        Ramp{rgb(80, 10, 10), rgb(170, 30, 30), rgb(240, 70, 50), rgb(255, 160, 130), rgb(255, 240, 230)},
        Ramp{rgb(16, 20, 90), rgb(40, 60, 180), rgb(90, 120, 250), rgb(170, 200, 255), rgb(240, 246, 255)},
        Ramp{rgb(90, 70, 20), rgb(180, 150, 50), rgb(240, 220, 110), rgb(255, 248, 200), rgb(255, 255, 255)},
    };
    // hue % 7 folds larger hues back onto 0–6, so glowRamp(7) is glowRamp(0).
    return ramps[hue % 7];
}

}  // namespace assetgen
