/*
 * Restyles a built map in three passes. The first two share one generator derived from the seed:
 * rock blocks take their group's look for their open sides, then some floors get an object.
 * addBackdrop then fills the open space. The order matters, because placeFloorThings tests rock
 * kinds that shapeRock leaves in place, and the generator's draws depend on the order of the
 * calls.
 */
#include "world/world_dressing.h"

#include "rng.h"
#include "world/tile_catalog.h"
#include "world/world_rules.h"

namespace orbworld {
namespace {

// Blocks that join rock without a visible edge.
bool blockLike(const WorldMap& map, int column, int row) {
    // Space outside the world counts as block-like, so rock at the world's edge never shows an
    // open side there.
    if (!WorldMap::inside(column, row)) return true;
    int v = map.at(column, row);
    if (tileInfo(v).kind == TileKind::rock) return true;
    return v == tunnelShaft1 || v == tunnelShaft2 || v == tunnelShaft3 || v == passageLeft || v == passageRight;
}

void shapeRock(WorldMap& map, const WorldPlan& plan, assetgen::Rng& rng) {
    // Neighbours are judged on the map as it stood before this pass, so rewriting one block cannot
    // change the test of the next.
    WorldMap before = map;
    for (int row = 0; row < worldRows; ++row)
        for (int column = 0; column < worldColumns; ++column) {
            if (tileInfo(before.at(column, row)).kind != TileKind::rock) continue;
            uint8_t e = 0;
            if (!blockLike(before, column, row - 1)) e |= exposedUp;
            if (!blockLike(before, column, row + 1)) e |= exposedDown;
            if (!blockLike(before, column - 1, row)) e |= exposedLeft;
            if (!blockLike(before, column + 1, row)) e |= exposedRight;
            // The group comes from the plan of the block's screen; rockTile reduces the 0–99
            // variant to its own number of looks.
            int group = plan[size_t(screenAt(column, row))].group;
            map.set(column, row, rockTile(group, e, rng.range(0, 99)));
        }
}

// Plants, rocks and signs stand on some floors. Such a floor is no longer a spot; there are plenty.
void placeFloorThings(WorldMap& map, const WorldPlan& plan, assetgen::Rng& rng) {
    // The outer border is skipped, so the tiles above and below always lie inside the world.
    for (int row = 1; row < worldRows - 1; ++row)
        for (int column = 1; column < worldColumns - 1; ++column) {
            int screen = screenAt(column, row);
            if (map.at(column, row) != 0 || screen == coreScreen) continue;
            const ScreenPlan& p = plan[size_t(screen)];
            bool rockAbove = tileInfo(map.at(column, row - 1)).kind == TileKind::rock;
            bool rockBelow = tileInfo(map.at(column, row + 1)).kind == TileKind::rock;
            // A floor is an empty tile with rock below and none above; base screens get a sign
            // with chance 0.1, other screens a floor thing with chance 0.12.
            if (rockBelow && !rockAbove && rng.chance(p.base ? 0.1f : 0.12f))
                map.set(column, row, p.base ? signFirst + rng.range(0, 3) : floorDecorFirst + rng.range(0, 3));
        }
}

}  // namespace

BackdropReport dressWorld(WorldMap& map, const WorldPlan& plan, uint64_t seed) {
    assetgen::Rng rng(seed ^ 0xD2E55ull);
    shapeRock(map, plan, rng);
    placeFloorThings(map, plan, rng);
    return addBackdrop(map, plan, seed);
}

}  // namespace orbworld
