// The world's plan at screen level: which neighbouring screens open into each other and where
// (a side passage's tile row, a shaft's tile column), each screen's colour group and what it holds.
#pragma once
#include <array>
#include <cstdint>

#include "world/world_map.h"

namespace orbworld {

enum class Feature : uint8_t { none, start, core, teleporter, lift, dock, doors, keycardDoor, spikes, bridge, gates };

struct ScreenPlan {
    int left = -1, right = -1;  // tile row of the passage to the screen beside, or −1
    int up = -1, down = -1;     // tile column of the shaft to the screen above or below, or −1
    int group = 1;              // colour group 1–10
    bool base = false;          // built rooms rather than caves
    Feature feature = Feature::none;
    int passageLeft = -1, passageRight = -1;  // tile row of a secret passage through the side wall, or −1
};

using WorldPlan = std::array<ScreenPlan, screenCount + 1>;  // index 1–512

WorldPlan planWorld(uint64_t seed);

}  // namespace orbworld
