// Gives the built world its looks without changing where anything is solid: rock blocks take the tile of
// their group that matches the open sides around them, things stand on some floors, and open space gets
// the back wall (backdrop_dressing.h).
#pragma once
#include <cstdint>

#include "world/backdrop_dressing.h"
#include "world/screen_links.h"
#include "world/world_map.h"

namespace orbworld {

BackdropReport dressWorld(WorldMap& map, const WorldPlan& plan, uint64_t seed);

}  // namespace orbworld
