// Where the game stands power-ups, elements and pyramids when it furnishes a new game: the spots of each
// screen, read from the map as the game holds it. There every tile row is one flat row of 4,097 columns,
// screen s taking columns 8(s − 1) … 8(s − 1) + 7, so the cell beside a screen's edge column is the edge
// column of screen s ± 1 whatever the world's layout of screens.
#pragma once
#include <vector>

#include "world/world_map.h"

namespace orbworld {

constexpr int gameColumns = mapFileColumns;  // 0 … 4096

// The map value at a flat column and tile row. Column −1 (left of screen 1) is column 4096 of the row
// above, the cell just before it in the game's array; column 4096 is the file's spare column, 0.
int gameCell(const WorldMap& map, int column, int row);

// A spot: a tile 1–394 in row 2 or lower of its screen with an empty cell above, where the item stands.
struct Spot {
    int x = 0, y = 0;          // the tile under the item
    bool powerupRoom = false;  // two above, above-left and above-right are all empty too
    bool elementRoom = false;  // two above, left or right is empty
    int itemX() const { return 64 * x + 76; }
    int itemY() const { return 48 * (y - 1) + 136; }
};

// The spots of a screen in drawing order (rows top to bottom, cells left to right).
std::vector<Spot> screenSpots(const WorldMap& map, int screen);

// The colour group (1–10) a screen's secret passages are drawn in: that of its first tile 2–120 in
// drawing order; 0 when it has none.
int passageColour(const WorldMap& map, int screen);

}  // namespace orbworld
