// The game's world as its map and tile-collision files hold it, for scenario tests that place the player
// beside a device or on a floor.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class World {
public:
    explicit World(const std::string& gameFolder);
    bool loaded() const { return map_.size() == 6 * 4097 && !collision_.empty(); }
    // Tile value of cell (x, y) of screen s (1-512).
    int tile(int screen, int x, int y) const { return map_[size_t(y) * 4097 + size_t(8 * (screen - 1) + x)]; }
    // Whether collision cell (c, r), both from 1, of tile value v is solid.
    bool solid(int value, int c, int r) const;
    // Whether a cell is open space: empty, or a picture with no solid and no action cells.
    bool open(int screen, int x, int y) const;

    struct Cell {
        int screen = 0, x = 0, y = 0;
        int px() const { return 60 + 64 * x; }  // the top left of the cell on the display
        int py() const { return 120 + 48 * y; }
    };
    // Every cell holding value, screen by screen in drawing order.
    std::vector<Cell> find(int value) const;
    // The first run of width cells of one row whose tiles are solid along their top with two open cells
    // above each, on a screen without devices: a floor to walk on, given by its leftmost cell.
    Cell floor(int width) const;
    // A cell of spikes (405) with two cells of floor to its left that have room above them, on a screen
    // without other devices: a pit to walk into, given by its spikes.
    Cell spikePit() const;
    // The first cell holding value with a floor under it, where the player can stand in the cell, or the
    // first such cell on the given screen.
    Cell standing(int value, int screen = 0) const;

private:
    bool walkable(int screen, int x, int y) const;
    bool plain(int screen) const;

    std::vector<int32_t> map_, collision_;
};
