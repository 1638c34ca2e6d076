// Lays out the tiles of every screen from the world plan: caves or built rooms shaped around the screen's
// passages and shafts, then its devices, each kept only if the screen stays playable (screen_check.h).
// Rock is written as a group's plain block; world_dressing.h shapes and decorates it afterwards.
#pragma once
#include <cstdint>

#include "world/screen_links.h"
#include "world/world_map.h"

namespace orbworld {

// Returns the number of screens that needed the plain fallback layout.
int buildScreens(WorldMap& map, const TileCollision& collision, const WorldPlan& plan, uint64_t seed);

}  // namespace orbworld
