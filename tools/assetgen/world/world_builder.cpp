/*
 * Plans the screens from the seed, builds every screen's tiles into the map, then dresses that
 * map; dressing must come last because it reads the built tiles.
 */
#include "world/world_builder.h"

#include "world/screen_builder.h"
#include "world/screen_links.h"
#include "world/world_dressing.h"

namespace orbworld {

BuiltWorld buildWorld(uint64_t seed, const TileCollision& collision) {
    BuiltWorld world;
    WorldPlan plan = planWorld(seed);
    world.plainScreens = buildScreens(world.map, collision, plan, seed);
    world.backdrop = dressWorld(world.map, plan, seed);
    return world;
}

}  // namespace orbworld
