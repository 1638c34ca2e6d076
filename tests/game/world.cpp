#include "game/world.h"

#include <fstream>

World::World(const std::string& mapFile) {
    std::ifstream file(mapFile, std::ios::binary);
    int32_t value;
    while (values_.size() < 6 * 4097 && file.read(reinterpret_cast<char*>(&value), sizeof value)) values_.push_back(value);
}

std::vector<World::Cell> World::find(int value) const {
    std::vector<Cell> cells;
    for (int screen = 1; screen <= 512; ++screen)
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                if (tile(screen, x, y) == value) cells.push_back({screen, x, y});
    return cells;
}
