#include "world/world_dressing.h"

#include "rng.h"
#include "world/tile_catalog.h"
#include "world/world_rules.h"

namespace orbworld {
namespace {

// Blocks that join rock without a visible edge.
bool blockLike(const WorldMap& map, int column, int row) {
    if (!WorldMap::inside(column, row)) return true;
    int v = map.at(column, row);
    if (tileInfo(v).kind == TileKind::rock) return true;
    return v == tunnelShaft1 || v == tunnelShaft2 || v == tunnelShaft3 || v == passageLeft || v == passageRight;
}

void shapeRock(WorldMap& map, const WorldPlan& plan, assetgen::Rng& rng) {
    WorldMap before = map;
    for (int row = 0; row < worldRows; ++row)
        for (int column = 0; column < worldColumns; ++column) {
            if (tileInfo(before.at(column, row)).kind != TileKind::rock) continue;
            uint8_t e = 0;
            if (!blockLike(before, column, row - 1)) e |= exposedUp;
            if (!blockLike(before, column, row + 1)) e |= exposedDown;
            if (!blockLike(before, column - 1, row)) e |= exposedLeft;
            if (!blockLike(before, column + 1, row)) e |= exposedRight;
            int group = plan[size_t(screenAt(column, row))].group;
            map.set(column, row, rockTile(group, e, rng.range(0, 99)));
        }
}

// Decorations go only under something, never into an empty cell above a floor, so that every place where
// the game stands an item keeps its floor.
void decorate(WorldMap& map, const WorldPlan& plan, assetgen::Rng& rng) {
    for (int row = 1; row < worldRows - 1; ++row)
        for (int column = 1; column < worldColumns - 1; ++column) {
            if (map.at(column, row) != 0) continue;
            int screen = screenAt(column, row);
            const ScreenPlan& p = plan[size_t(screen)];
            int above = map.at(column, row - 1), below = map.at(column, row + 1);
            bool rockAbove = tileInfo(above).kind == TileKind::rock;
            bool rockBelow = tileInfo(below).kind == TileKind::rock;
            bool sideRock = tileInfo(map.at(column - 1, row)).kind == TileKind::rock ||
                            tileInfo(map.at(column + 1, row)).kind == TileKind::rock;
            if (screen == coreScreen) continue;
            if (rockAbove && below == 0 && rng.chance(0.35f)) {
                map.set(column, row, hangingTile(p.group, rng.range(0, 2)));
            } else if (rockAbove && sideRock && !rockBelow && rng.chance(0.3f)) {
                map.set(column, row, backWallTile(p.group, rng.range(0, 1)));
            } else if (rockBelow && !rockAbove && rng.chance(p.base ? 0.1f : 0.12f)) {
                map.set(column, row, p.base ? signFirst + rng.range(0, 3) : floorDecorFirst + rng.range(0, 3));
            }
        }
}

}  // namespace

void dressWorld(WorldMap& map, const WorldPlan& plan, uint64_t seed) {
    assetgen::Rng rng(seed ^ 0xD2E55ull);
    shapeRock(map, plan, rng);
    decorate(map, plan, rng);
}

}  // namespace orbworld
