// Gives the built world its looks without changing where anything is solid: rock blocks take the tile of
// their group that matches the open sides around them, and open space gets hanging growths, back walls and
// things standing on floors.
#pragma once
#include <cstdint>

#include "world/screen_links.h"
#include "world/world_map.h"

namespace orbworld {

void dressWorld(WorldMap& map, const WorldPlan& plan, uint64_t seed);

}  // namespace orbworld
