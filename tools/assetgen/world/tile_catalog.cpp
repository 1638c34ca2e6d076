#include "world/tile_catalog.h"

#include <array>
#include <cstddef>

namespace orbworld {
namespace {

// Offsets of the twelve base tiles of a group, in the order the exposures are listed.
struct RockSlot {
    uint8_t exposure;
    int offset;  // < 12: base tile, ≥ 12: extra (offset − 12)
};

// Base tiles 0–11 and extras 0–26 of a group.
constexpr int extraInteriorFirst = 0;  // 4 looks
constexpr int extraTopFirst = 4;       // 2 looks
constexpr int extraBottomFirst = 6;    // 2 looks
constexpr int extraLeftRight = 8, extraUpLeftRight = 9, extraDownLeftRight = 10, extraUpDownLeft = 11,
              extraUpDownRight = 12, extraAllSides = 13;
constexpr int extraLedgeFirst = 14;    // 2 looks (plus base 10)
constexpr int extraLedgeEnds = 16;     // 2: left end, right end (kept as ledge looks)
constexpr int extraHangingFirst = 18;  // 3
constexpr int extraBackWallFirst = 21; // 2
constexpr int extraPillar = 23;
constexpr int extraFeatureFirst = 24;  // 3 interior features

int baseValue(int group, int offset) { return 12 * group - 11 + offset; }
int extraValue(int group, int extra) { return 121 + groupExtras * (group - 1) + extra; }

struct Catalog {
    std::array<TileInfo, 443> info{};

    void rock(int value, int group, uint8_t exposure, int variant) {
        info[value] = TileInfo{TileKind::rock, uint8_t(group), exposure, uint8_t(variant), allCells, 0};
    }
    void plain(int value, TileKind kind, int group, int variant, uint16_t solid = 0) {
        info[value] = TileInfo{kind, uint8_t(group), 0, uint8_t(variant), solid, 0};
    }
    void special(int value, uint16_t solid, uint16_t action) {
        info[value] = TileInfo{TileKind::special, 0, 0, 0, solid, action};
    }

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
            plain(baseValue(g, 10), TileKind::ledge, g, 0, topRow);
            rock(baseValue(g, 11), g, 0, 1);
            for (int k = 0; k < 4; ++k) rock(extraValue(g, extraInteriorFirst + k), g, 0, 2 + k);
            for (int k = 0; k < 2; ++k) rock(extraValue(g, extraTopFirst + k), g, U, 1 + k);
            for (int k = 0; k < 2; ++k) rock(extraValue(g, extraBottomFirst + k), g, D, 1 + k);
            rock(extraValue(g, extraLeftRight), g, L | R, 0);
            rock(extraValue(g, extraUpLeftRight), g, U | L | R, 0);
            rock(extraValue(g, extraDownLeftRight), g, D | L | R, 0);
            rock(extraValue(g, extraUpDownLeft), g, U | D | L, 0);
            rock(extraValue(g, extraUpDownRight), g, U | D | R, 0);
            rock(extraValue(g, extraAllSides), g, U | D | L | R, 0);
            for (int k = 0; k < 2; ++k) plain(extraValue(g, extraLedgeFirst + k), TileKind::ledge, g, 1 + k, topRow);
            for (int k = 0; k < 2; ++k) plain(extraValue(g, extraLedgeEnds + k), TileKind::ledge, g, 3 + k, topRow);
            for (int k = 0; k < 3; ++k) plain(extraValue(g, extraHangingFirst + k), TileKind::hanging, g, k);
            for (int k = 0; k < 2; ++k) plain(extraValue(g, extraBackWallFirst + k), TileKind::backWall, g, k);
            plain(extraValue(g, extraPillar), TileKind::pillar, g, 0);
            for (int k = 0; k < 3; ++k) rock(extraValue(g, extraFeatureFirst + k), g, 0, 6 + k);
        }
        plain(391, TileKind::scenery, 0, 0, allCells);  // crate
        plain(392, TileKind::scenery, 0, 1, topRow);    // girder
        plain(393, TileKind::scenery, 0, 2, allCells);  // hazard-striped block
        plain(394, TileKind::scenery, 0, 3);            // pipe column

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
        for (int v = landerFirst; v <= catalogTiles; ++v) info[v] = TileInfo{TileKind::scenery, 0, 0, uint8_t(v - 391), 0, 0};
        info[openKeycardDoor] = TileInfo{};
        info[brokenBridge] = TileInfo{};
    }
};

const Catalog& catalog() {
    static const Catalog c;
    return c;
}

}  // namespace

const TileInfo& tileInfo(int value) {
    static const TileInfo none{};
    if (value < 0 || value > brokenBridge) return none;
    return catalog().info[std::size_t(value)];
}

int rockTile(int group, uint8_t e, int variant) {
    const uint8_t U = exposedUp, D = exposedDown, L = exposedLeft, R = exposedRight;
    switch (e) {
        case 0: {
            // Mostly plain rock; the features are rare so they stay special.
            static const int looks[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 11, 12 + extraInteriorFirst, 12 + extraInteriorFirst + 1,
                                        12 + extraInteriorFirst + 2, 12 + extraInteriorFirst + 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0, 0, 0, 0, 0, 0, 12 + extraFeatureFirst, 12 + extraFeatureFirst + 1, 12 + extraFeatureFirst + 2};
            int o = looks[unsigned(variant) % (sizeof looks / sizeof looks[0])];
            return o < 12 ? baseValue(group, o) : extraValue(group, o - 12);
        }
        case U: {
            int k = unsigned(variant) % 4;
            return k < 2 ? baseValue(group, 1) : extraValue(group, extraTopFirst + (k - 2));
        }
        case D: {
            int k = unsigned(variant) % 3;
            return k == 0 ? baseValue(group, 6) : extraValue(group, extraBottomFirst + (k - 1));
        }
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
        default: return extraValue(group, extraAllSides);
    }
}

int ledgeTile(int group, int variant) {
    int k = unsigned(variant) % 3;
    return k == 0 ? baseValue(group, 10) : extraValue(group, extraLedgeFirst + (k - 1));
}
int hangingTile(int group, int variant) { return extraValue(group, extraHangingFirst + int(unsigned(variant) % 3)); }
int backWallTile(int group, int variant) { return extraValue(group, extraBackWallFirst + int(unsigned(variant) % 2)); }
int pillarTile(int group) { return extraValue(group, extraPillar); }

}  // namespace orbworld
