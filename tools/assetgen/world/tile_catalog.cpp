/*
 * Builds one table describing every tile value 0–442 and answers both lookups by value and picks
 * of a tile by group, exposure and variant. Each of the ten groups owns 12 base values and 27
 * extra values placed after all base values. The Catalog constructor fills each group's rock,
 * ledge, hanging and back-wall entries, then the shared scenery, the role tiles with their solid
 * and action cells, and the set pieces. The picker functions compute values from the same offset
 * constants, so a pick always lands on an entry of the kind it names. Variants are converted to
 * unsigned and taken modulo the number of looks, so any int, negative ones too, chooses a look.
 */
#include "world/tile_catalog.h"

#include <array>
#include <cstddef>

namespace orbworld {
namespace {

// Base tiles 0–11 and extras 0–26 of a group.
constexpr int baseLedge = 10;
// Extras 0–3 are plain rock with variants 2–5, so together with base 0 and base 11 plain rock has
// six looks.
constexpr int extraInteriorFirst = 0;  // 4 looks
constexpr int extraTopFirst = 4;       // 2 looks
constexpr int extraBottom = 6;
constexpr int extraLeftRight = 7, extraUpLeftRight = 8, extraDownLeftRight = 9, extraUpDownLeft = 10,
              extraUpDownRight = 11, extraAllSides = 12;
// The ledge extras carry variants 1 and 2; base 10 is variant 0.
constexpr int extraLedgeFirst = 13;    // 2 looks (plus base 10)
constexpr int extraLedgeOverBackdrop = 15;
constexpr int extraHangingFirst = 16;  // 2 looks
constexpr int extraBackdropFirst = 18; // 9: three plain looks, two open below, open left, right, both below
constexpr int backdropPlainLooks = 3;

// Group 1 spans 1–12 and group 10 spans 109–120; group 3 offset 10 gives 36 − 11 + 10 = 35, the
// ledge of group 3.
int baseValue(int group, int offset) { return 12 * group - 11 + offset; }
// Extras begin after the 120 base values: group 1 extra 0 is 121, and group 10 extra 26 is 121 +
// 243 + 26 = 390, just below the crate at 391.
int extraValue(int group, int extra) { return 121 + groupExtras * (group - 1) + extra; }

// The order of the back wall's extras after the plain looks.
constexpr uint8_t backdropSides[6] = {exposedDown, exposedDown, exposedLeft, exposedRight, exposedDown | exposedLeft,
                                      exposedDown | exposedRight};

struct Catalog {
    // Indexed directly by tile value; any entry the constructor never writes stays an empty
    // TileInfo.
    std::array<TileInfo, 443> info{};

    // Rock is always fully solid and has no action cells.
    void rock(int value, int group, uint8_t exposure, int variant) {
        info[value] = TileInfo{TileKind::rock, uint8_t(group), exposure, uint8_t(variant), false, allCells, 0};
    }
    // Exposure is always written as 0; a caller that needs one sets it afterwards.
    void plain(int value, TileKind kind, int group, int variant, uint16_t solid = 0, bool onBackdrop = false) {
        info[value] = TileInfo{kind, uint8_t(group), 0, uint8_t(variant), onBackdrop, solid, 0};
    }
    void special(int value, uint16_t solid, uint16_t action) {
        info[value] = TileInfo{TileKind::special, 0, 0, 0, false, solid, action};
    }

    // Writes go per group first and then to the named values, and a later write replaces an
    // earlier one at the same value.
    Catalog() {
        for (int g = 1; g <= groupCount; ++g) {
            const uint8_t U = exposedUp, D = exposedDown, L = exposedLeft, R = exposedRight;
            rock(baseValue(g, 0), g, 0, 0);
            rock(baseValue(g, 1), g, U, 0);
            rock(baseValue(g, 2), g, U | L, 0);
            rock(baseValue(g, 3), g, U | R, 0);
            rock(baseValue(g, 4), g, L, 0);
            rock(baseValue(g, 5), g, R, 0);
            rock(baseValue(g, 6), g, D, 0);
            rock(baseValue(g, 7), g, D | L, 0);
            rock(baseValue(g, 8), g, D | R, 0);
            rock(baseValue(g, 9), g, U | D, 0);
            plain(baseValue(g, baseLedge), TileKind::ledge, g, 0, topRow);
            rock(baseValue(g, 11), g, 0, 1);
            for (int k = 0; k < 4; ++k) rock(extraValue(g, extraInteriorFirst + k), g, 0, 2 + k);
            for (int k = 0; k < 2; ++k) rock(extraValue(g, extraTopFirst + k), g, U, 1 + k);
            rock(extraValue(g, extraBottom), g, D, 1);
            rock(extraValue(g, extraLeftRight), g, L | R, 0);
            rock(extraValue(g, extraUpLeftRight), g, U | L | R, 0);
            rock(extraValue(g, extraDownLeftRight), g, D | L | R, 0);
            rock(extraValue(g, extraUpDownLeft), g, U | D | L, 0);
            rock(extraValue(g, extraUpDownRight), g, U | D | R, 0);
            rock(extraValue(g, extraAllSides), g, U | D | L | R, 0);
            for (int k = 0; k < 2; ++k) plain(extraValue(g, extraLedgeFirst + k), TileKind::ledge, g, 1 + k, topRow);
            plain(extraValue(g, extraLedgeOverBackdrop), TileKind::ledge, g, 0, topRow, true);
            for (int k = 0; k < 2; ++k) plain(extraValue(g, extraHangingFirst + k), TileKind::hanging, g, k, 0, true);
            for (int k = 0; k < backdropPlainLooks; ++k) plain(extraValue(g, extraBackdropFirst + k), TileKind::backdrop, g, k);
            // These six back walls follow the order of backdropSides; the two open-below looks get
            // variants 0 and 1.
            for (int k = 0; k < 6; ++k) {
                int value = extraValue(g, extraBackdropFirst + backdropPlainLooks + k);
                plain(value, TileKind::backdrop, g, k == 1 ? 1 : 0);
                // This must come after plain, which has just written exposure 0.
                info[value].exposure = backdropSides[k];
            }
        }
        plain(crate, TileKind::scenery, 0, 0, allCells);
        plain(girder, TileKind::scenery, 0, 1, topRow);
        plain(girderOnSteel, TileKind::scenery, 7, 1, topRow, true);
        plain(girderOnCircuit, TileKind::scenery, 8, 1, topRow, true);

        special(electrodeNode, 0, 0);
        special(padDock, 0, bottomRow);
        special(tunnelShaft1, allCells, 0);
        special(teleporter, 0, 0xCC0);
        special(padDockRiding, 0, bottomRow);
        special(doorRightward, 0x666, 0x666);
        special(doorLeftward, 0x666, 0x666);
        special(padTagRight, 0, 0);
        special(passageRight, 0, allCells);
        special(passageLeft, 0, allCells);
        special(floorSpikes, bottomRow, middleRow | bottomRow);
        special(ceilingSpikes, topRow, topRow | middleRow);
        special(gateNode, 0, 0);
        special(liftExit1, 0, bottomRow);
        special(tunnelShaft2, allCells, 0);
        special(liftEntry1, 0, bottomRow);
        special(bridge, topRow, topRow);
        special(bridgePost, 0, 0);
        special(liftEntry2, 0, bottomRow);
        special(liftEntry3, 0, bottomRow);
        special(liftExit2, 0, bottomRow);
        special(liftExit3, 0, bottomRow);
        special(tunnelShaft3, allCells, 0);
        special(liftMachine, 0, 0);
        special(padTagLeft, 0, 0);
        special(keycardDoor, allCells, allCells);
        // The set pieces 421–440 have no cells; their variant counts from the crate, so 421 gets
        // variant 30.
        for (int v = landerFirst; v <= catalogTiles; ++v) info[v] = TileInfo{TileKind::scenery, 0, 0, uint8_t(v - 391), false, 0, 0};
        // The lander lies on the frost of the start screen, the machinery stands in the core chamber: both
        // show their screen's back wall behind them.
        for (int v = landerFirst; v < floorDecorFirst; ++v) {
            // The lander (421–426) shows group 1's back wall and the machinery (427–432) group
            // 8's; floor things and signs keep group 0 and no back wall.
            info[v].group = v < coreMachineFirst ? 1 : 8;
            info[v].onBackdrop = true;
        }
        // These two values lie past the sheet's 440 cells and read as empty tiles with no cells.
        info[openKeycardDoor] = TileInfo{};
        info[brokenBridge] = TileInfo{};
    }
};

const Catalog& catalog() {
    // Built on the first call only; the language guarantees one initialization even when threads
    // race.
    static const Catalog c;
    return c;
}

// Offsets 0–11 name base tiles and 12 upward name extras: offset 15 becomes extra 3.
int look(int offset, int group) { return offset < 12 ? baseValue(group, offset) : extraValue(group, offset - 12); }

}  // namespace

const TileInfo& tileInfo(int value) {
    static const TileInfo none{};
    // Negative values or values past 442 get a shared empty entry instead of indexing outside the
    // table.
    if (value < 0 || value > brokenBridge) return none;
    return catalog().info[std::size_t(value)];
}

int rockTile(int group, uint8_t e, int variant) {
    const uint8_t U = exposedUp, D = exposedDown, L = exposedLeft, R = exposedRight;
    // Converting to unsigned keeps every index in range: −1 becomes 2³² − 1, and that mod 32 is
    // 31.
    unsigned v = unsigned(variant);
    switch (e) {
        case 0: {
            // Six looks of plain rock; the one with a feature is rare so that it stays special.
            static const int looks[32] = {0,  0,  0,  0,  0,  0,  11, 11, 11, 11, 11, 11, 12, 12, 12, 12,
                                          12, 12, 15, 15, 15, 15, 15, 15, 14, 14, 14, 14, 14, 0,  11, 13};
            // Offsets 0 and 11 appear seven times each, 12 and 15 six, 14 five, and 13 once;
            // variant 31 picks 13, which is extra 1, value 122 in group 1.
            return look(looks[v % 32], group);
        }
        case U: {
            // The three looks are base 1 and extras 4 and 5.
            static const int looks[3] = {1, 12 + extraTopFirst, 12 + extraTopFirst + 1};
            return look(looks[v % 3], group);
        }
        case D: return v % 2 == 0 ? baseValue(group, 6) : extraValue(group, extraBottom);
        case U | L: return baseValue(group, 2);
        case U | R: return baseValue(group, 3);
        case L: return baseValue(group, 4);
        case R: return baseValue(group, 5);
        case D | L: return baseValue(group, 7);
        case D | R: return baseValue(group, 8);
        case U | D: return baseValue(group, 9);
        case L | R: return extraValue(group, extraLeftRight);
        case U | L | R: return extraValue(group, extraUpLeftRight);
        case D | L | R: return extraValue(group, extraDownLeftRight);
        case U | D | L: return extraValue(group, extraUpDownLeft);
        case U | D | R: return extraValue(group, extraUpDownRight);
        // Covers all four sides, and also any exposure with bits beyond the four.
        default: return extraValue(group, extraAllSides);
    }
}

int ledgeTile(int group, int variant) {
    // k = 0 gives base 10; k = 1 or 2 gives extra 13 or 14.
    int k = int(unsigned(variant) % 3);
    return k == 0 ? baseValue(group, baseLedge) : extraValue(group, extraLedgeFirst + (k - 1));
}
int ledgeOverBackdrop(int group) { return extraValue(group, extraLedgeOverBackdrop); }
// Only groups 7 and 8 have a girder with a back wall; every other group gets 0.
int girderOverBackdrop(int group) { return group == 7 ? girderOnSteel : group == 8 ? girderOnCircuit : 0; }
int hangingTile(int group, int variant) { return extraValue(group, extraHangingFirst + int(unsigned(variant) % 2)); }

int backdropTile(int group, uint8_t blackSides, int variant) {
    // exposedUp is dropped because no back-wall look has a black top.
    uint8_t sides = blackSides & (exposedDown | exposedLeft | exposedRight);
    if (sides == 0) {
        // The looks with marks of their own are the rarer ones.
        static const int looks[8] = {0, 0, 0, 0, 0, 1, 1, 2};
        return extraValue(group, extraBackdropFirst + looks[unsigned(variant) % 8]);
    }
    // The open-below pair comes first after the plain looks; the variant's parity picks one of
    // them.
    if (sides == exposedDown) return extraValue(group, extraBackdropFirst + backdropPlainLooks + int(unsigned(variant) % 2));
    // Starting at k = 2 skips the open-below pair; the matches left are left, right, down with
    // left, and down with right, so left together with right falls through to 0.
    for (int k = 2; k < 6; ++k)
        if (backdropSides[k] == sides) return extraValue(group, extraBackdropFirst + backdropPlainLooks + k);
    return 0;  // open on both sides: no tile
}

}  // namespace orbworld
