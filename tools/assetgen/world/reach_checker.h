// Proves a world playable under the player's movement (move_model.h): closed outer edges, every screen
// reachable from the start, the core and the place after it, the cards on the start screen, the fifteen
// teleporters, paired passages, lifts with exits, the spots where the game puts items, and a back wall
// that changes nothing the game reads (backdrop_dressing.h).
#pragma once
#include <string>
#include <vector>

#include "world/move_model.h"
#include "world/world_map.h"

namespace orbworld {

struct WorldReport {
    std::vector<std::string> failures;  // empty when every rule holds
    int reachedScreens = 0;
    int spots = 0, reachedSpots = 0, screensWithSpots = 0;
    int coreClimb = -1;    // fewest platforms from the start to the core screen
    int hardestClimb = 0;  // the most platforms some screen needs at least
    int lifts = 0, docks = 0, passages = 0, doors = 0, keycardDoors = 0, spikes = 0, bridges = 0, nodes = 0;
    bool passed() const { return failures.empty(); }
};

WorldReport checkWorld(const WorldMap& map, const TileCollision& collision);

// Fewest platforms needed to reach each state from the given ones (−1: unreachable). Moves that leave the
// world are not followed; when limitScreen is set, neither are moves that leave that screen, but the states
// they lead to are still marked with their cost.
std::vector<int> reach(const MoveModel& model, const std::vector<State>& from, int limitScreen = 0);
std::vector<int> reachFromStart(const MoveModel& model);

// World cells (row × worldColumns + column) the player reaches off a pad, standing or falling: the places
// where it can pick an item up or enter a pyramid.
std::vector<bool> cellsOnFoot(const std::vector<int>& cost);

}  // namespace orbworld
