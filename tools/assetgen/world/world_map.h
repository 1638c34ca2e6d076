// The world as the game stores it: 512 screens of 8 × 6 tiles, seen here as one grid of 128 × 192 tiles
// (16 screens across, 32 down), and the two data files that carry it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orbworld {

constexpr int screensAcross = 16, screensDown = 32, screenCount = 512;
constexpr int screenColumns = 8, screenRows = 6;
constexpr int worldColumns = screensAcross * screenColumns;  // 128
constexpr int worldRows = screensDown * screenRows;          // 192
constexpr int mapFileColumns = 4097;                         // per row of the map file; the last is unused
constexpr int mapFileBytes = 4 * screenRows * mapFileColumns;
constexpr int collisionValuesPerTile = 24;

// Screen s (1–512) holds world columns 8·((s − 1) mod 16) … and rows 6·((s − 1) div 16) ….
inline int screenLeft(int screen) { return (screen - 1) % screensAcross * screenColumns; }
inline int screenTop(int screen) { return (screen - 1) / screensAcross * screenRows; }
inline int screenAt(int column, int row) { return row / screenRows * screensAcross + column / screenColumns + 1; }

class WorldMap {
public:
    WorldMap() : cells_(size_t(worldColumns) * worldRows, 0) {}
    static bool inside(int column, int row) { return column >= 0 && row >= 0 && column < worldColumns && row < worldRows; }
    // Outside the world reads as 0.
    int at(int column, int row) const { return inside(column, row) ? cells_[size_t(row) * worldColumns + size_t(column)] : 0; }
    void set(int column, int row, int value) {
        if (inside(column, row)) cells_[size_t(row) * worldColumns + size_t(column)] = value;
    }
    int cell(int screen, int x, int y) const { return at(screenLeft(screen) + x, screenTop(screen) + y); }
    void setCell(int screen, int x, int y, int value) { set(screenLeft(screen) + x, screenTop(screen) + y, value); }
    bool operator==(const WorldMap& other) const { return cells_ == other.cells_; }

private:
    std::vector<int> cells_;
};

// Per tile value (index value, 0 unused): the solid cells and the action cells, bit 4(r − 1) + (c − 1).
struct TileCollision {
    std::vector<uint16_t> solid, action;
    int tiles() const { return int(solid.size()) - 1; }
};

bool writeMapFile(const WorldMap& map, const std::string& path);
std::optional<WorldMap> readMapFile(const std::string& path);  // nothing unless exactly mapFileBytes long

// The collision file has T + 1 entries of 24 integers (tile values 1 … T + 1).
bool writeCollisionFile(const TileCollision& collision, const std::string& path);
std::optional<TileCollision> readCollisionFile(const std::string& path, int tiles);
TileCollision catalogCollision(int tiles);

}  // namespace orbworld
