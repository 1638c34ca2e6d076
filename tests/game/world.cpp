/*
 * Loads the map and tile-collision files as raw 32-bit integers and searches them. The map is 6
 * rows of 4097 values, screen s taking columns 8(s - 1) to 8s - 1 of each row. The searches scan
 * screens 1 to 512, rows, then columns, and return the first match or a default Cell with screen
 * 0, which callers treat as not found.
 */
#include "game/world.h"

#include <fstream>

namespace {

std::vector<int32_t> readInts(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<int32_t> values;
    int32_t value;
    while (file.read(reinterpret_cast<char*>(&value), sizeof value)) values.push_back(value);
    return values;
}

}  // namespace

World::World(const std::string& gameFolder)
    : map_(readInts(gameFolder + "/data/orbdata.dat")), collision_(readInts(gameFolder + "/data/tilecoldata.dat")) {
    // A map of any other length is dropped, so loaded() is false and tile() is not read past its
    // end.
    if (map_.size() != 6 * 4097) map_.clear();
}

bool World::solid(int value, int c, int r) const {
    // 24 entries per tile value: value 2, c 3, r 1 reads entry 24 + 12 + 0 = 36; values below 1
    // are never solid.
    size_t at = size_t(24 * (value - 1) + 6 * (c - 1) + 2 * (r - 1));
    return value >= 1 && at < collision_.size() && collision_[at] == 1;
}

bool World::open(int screen, int x, int y) const {
    int value = tile(screen, x, y);
    if (value == 0) return true;
    // Values outside 1-440 and tiles 395-432 are never open, whatever their collision entries
    // hold.
    if (value < 1 || value > 440 || (value >= 395 && value <= 432)) return false;
    size_t at = size_t(24 * (value - 1));
    for (int k = 0; k < 24; ++k)
        if (at + size_t(k) < collision_.size() && collision_[at + size_t(k)] == 1) return false;
    return true;
}

std::vector<World::Cell> World::find(int value) const {
    std::vector<Cell> cells;
    for (int screen = 1; screen <= 512; ++screen)
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                if (tile(screen, x, y) == value) cells.push_back({screen, x, y});
    return cells;
}

bool World::walkable(int screen, int x, int y) const {
    int value = tile(screen, x, y);
    // The tile's top collision row must be solid in all four columns, and the two cells above must
    // be open; callers start y at 2 so y - 2 stays on the map.
    bool top = value >= 1 && value <= 394;
    for (int c = 1; c <= 4; ++c) top = top && solid(value, c, 1);
    return top && open(screen, x, y - 1) && open(screen, x, y - 2);
}

// No device tiles but spikes (decoration above 432 is plain scenery).
bool World::plain(int screen) const {
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            int value = tile(screen, x, y);
            // Spikes, 405 and 406, are the only tiles of 395-432 allowed.
            if (value >= 395 && value <= 432 && value != 405 && value != 406) return false;
        }
    return true;
}

World::Cell World::spikePit() const {
    for (int screen = 1; screen <= 512; ++screen)
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 8; ++x)
                if (tile(screen, x, y) == 405 && walkable(screen, x - 1, y) && walkable(screen, x - 2, y) && plain(screen))
                    return {screen, x, y};
    return {};
}

World::Cell World::floor(int width) const {
    for (int screen = 1; screen <= 512; ++screen)
        for (int y = 2; y < 6; ++y)
            for (int x = 0; x + width <= 8; ++x) {
                bool run = true;
                for (int k = 0; k < width; ++k) run = run && walkable(screen, x + k, y);
                if (run && plain(screen)) return {screen, x, y};
            }
    return {};
}

World::Cell World::standing(int value, int screen) const {
    for (const Cell& cell : find(value)) {
        // Bottom-row cells have no row below to stand on; screen 0 accepts any screen.
        if (cell.y == 5 || (screen && cell.screen != screen)) continue;
        int below = tile(cell.screen, cell.x, cell.y + 1);
        bool floor = below >= 1 && below <= 394;
        for (int c = 1; c <= 4; ++c) floor = floor && solid(below, c, 1);
        if (floor) return cell;
    }
    return {};
}
