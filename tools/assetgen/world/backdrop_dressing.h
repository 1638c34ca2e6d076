// The back wall in open space. The game reads empty cells (value 0) in several places, so the wall goes
// only where none of them notices it:
// - a spot is a tile 1–394 with an empty cell above: the cell above every spot stays empty, and the wall
//   never goes under an empty cell in row 2 or lower, where it would become a spot itself;
// - a passage takes its colour from the first tile 2–120 in drawing order: wall tiles lie outside that
//   range, and a ledge that decides a screen's colour keeps its value;
// - collisions and actions come from the tile's entry: the wall's entries are empty;
// - power-ups and elements go to spots with empty cells around them where a screen has such spots: each
//   screen keeps one of each kind, so the game still has a choice of places;
// - aliens appear only in empty cells: each screen keeps enough of them to fill its four slots quickly.
// The core screen, where nothing can be picked up or entered, is walled in completely: it has no spots.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/screen_links.h"
#include "world/world_map.h"

namespace orbworld {

// The chance that one try of the game's alien placement (a random cell, ends half as likely) finds an
// empty cell of the screen.
float alienPlacementChance(const WorldMap& map, int screen);
// Each screen keeps at least this chance, or the chance it had before the wall when that was lower.
constexpr float leastAlienPlacementChance = 0.15f;

// Spots with room for a power-up, and for an element, that each screen keeps (when it had them).
constexpr int roomySpotsKept = 1;

struct BackdropReport {
    int cells = 0;                // empty cells given the wall
    int emptyBefore = 0, emptyAfter = 0;
    float leastChanceBefore = 1, leastChanceAfter = 1;  // alien placement over the screens
};

BackdropReport addBackdrop(WorldMap& map, const WorldPlan& plan, uint64_t seed);

// The map without the back wall: wall tiles and growths become empty cells, platforms in front of the
// wall take their plain look.
WorldMap withoutBackdrop(const WorldMap& map);

// Every place where the back wall would change what the game reads, named; empty when it changes nothing.
std::vector<std::string> backdropFaults(const WorldMap& map);

}  // namespace orbworld
