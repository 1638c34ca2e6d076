/*
 * Reads the map in the game's flat row layout to find where items can stand on each screen and
 * which colour group a screen's passages use.
 */
#include "world/placement_rules.h"

#include "world/tile_catalog.h"

namespace orbworld {

int gameCell(const WorldMap& map, int column, int row) {
    // A negative column wraps to the row above, so column −1 on row 0 falls to row −1 and yields
    // 0.
    if (column < 0) {
        column += gameColumns;
        --row;
    }
    if (row < 0 || row >= screenRows || column < 0 || column >= screenCount * screenColumns) return 0;
    // Flat column to screen and cell: with 8 columns a screen, column 17 is cell 1 of screen 3.
    return map.cell(column / screenColumns + 1, column % screenColumns, row);
}

std::vector<Spot> screenSpots(const WorldMap& map, int screen) {
    std::vector<Spot> spots;
    int first = (screen - 1) * screenColumns;
    // Starting at row 2 keeps the two-above test inside the screen; the side tests use flat
    // columns and so reach into neighbouring screens.
    for (int y = 2; y < screenRows; ++y)
        for (int x = 0; x < screenColumns; ++x) {
            int column = first + x;
            int v = gameCell(map, column, y);
            if (v < 1 || v > lastSceneryTile || gameCell(map, column, y - 1) != 0) continue;
            auto empty = [&](int dx, int dy) { return gameCell(map, column + dx, y + dy) == 0; };
            Spot spot;
            spot.x = x;
            spot.y = y;
            spot.powerupRoom = empty(0, -2) && empty(1, -1) && empty(-1, -1);
            spot.elementRoom = empty(0, -2) || empty(-1, 0) || empty(1, 0);
            spots.push_back(spot);
        }
    return spots;
}

int passageColour(const WorldMap& map, int screen) {
    for (int y = 0; y < screenRows; ++y)
        for (int x = 0; x < screenColumns; ++x) {
            int v = map.cell(screen, x, y);
            // Groups of twelve: 2 gives 1, 13 gives 2, 120 gives 10.
            if (v > 1 && v < 121) return (v + 11) / 12;
        }
    return 0;
}

}  // namespace orbworld
