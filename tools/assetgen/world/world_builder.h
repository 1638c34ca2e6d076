// Makes the whole world from a seed: the screen plan, every screen's tiles, their dressing.
#pragma once
#include <cstdint>

#include "world/backdrop_dressing.h"
#include "world/world_map.h"

namespace orbworld {

struct BuiltWorld {
    WorldMap map;
    int plainScreens = 0;  // screens that fell back to the plain layout
    BackdropReport backdrop;
};

BuiltWorld buildWorld(uint64_t seed, const TileCollision& collision);

}  // namespace orbworld
