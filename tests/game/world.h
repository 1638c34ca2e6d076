// The game's world as its map file holds it, for scenario tests that place the player beside a device.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class World {
public:
    explicit World(const std::string& mapFile);
    bool loaded() const { return values_.size() == 6 * 4097; }
    // Tile value of cell (x, y) of screen s (1-512).
    int tile(int screen, int x, int y) const { return values_[size_t(y) * 4097 + size_t(8 * (screen - 1) + x)]; }

    struct Cell {
        int screen = 0, x = 0, y = 0;
        int px() const { return 60 + 64 * x; }  // the top left of the cell on the display
        int py() const { return 120 + 48 * y; }
    };
    // Every cell holding value, screen by screen in drawing order.
    std::vector<Cell> find(int value) const;

private:
    std::vector<int32_t> values_;
};
