/*
 * Converts the world grid to and from the game's two binary files, each holding only 4-byte
 * little-endian integers. The map file stores six rows, and each row lists the 8 columns of screen
 * 1, then of screen 2, and so on, ending in one slot written as 0. The collision file holds 24
 * integers per tile value: for each column and then each row, a solid bit followed by an action
 * bit. catalogCollision builds the same table from the tile catalog.
 */
#include "world/world_map.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "world/tile_catalog.h"

namespace orbworld {
namespace {

void putInt(std::vector<uint8_t>& out, int32_t v) {
    uint32_t u = uint32_t(v);
    // Least significant byte first.
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}

int32_t getInt(const std::vector<uint8_t>& in, size_t index) {
    uint32_t u = 0;
    // index counts 4-byte integers, not bytes.
    for (int i = 0; i < 4; ++i) u |= uint32_t(in[4 * index + size_t(i)]) << (8 * i);
    return int32_t(u);
}

bool writeBytes(const std::vector<uint8_t>& bytes, const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return bool(file);
}

std::optional<std::vector<uint8_t>> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

bool writeMapFile(const WorldMap& map, const std::string& path) {
    std::vector<uint8_t> bytes;
    bytes.reserve(mapFileBytes);
    for (int y = 0; y < screenRows; ++y)
        for (int column = 0; column < mapFileColumns; ++column) {
            // File column 19 is screen 3, x 3; the last column, 4096, maps to screen 513, which is
            // past screenCount, so it is written as 0.
            int screen = column / screenColumns + 1;
            putInt(bytes, screen <= screenCount ? map.cell(screen, column % screenColumns, y) : 0);
        }
    return writeBytes(bytes, path);
}

std::optional<WorldMap> readMapFile(const std::string& path) {
    auto bytes = readBytes(path);
    // Anything other than exactly 4 · 6 · 4097 = 98328 bytes is refused.
    if (!bytes || bytes->size() != size_t(mapFileBytes)) return std::nullopt;
    WorldMap map;
    for (int y = 0; y < screenRows; ++y)
        for (int column = 0; column < screenCount * screenColumns; ++column)
            map.setCell(column / screenColumns + 1, column % screenColumns, y,
                        getInt(*bytes, size_t(y) * mapFileColumns + size_t(column)));
    return map;
}

bool writeCollisionFile(const TileCollision& collision, const std::string& path) {
    std::vector<uint8_t> bytes;
    // Value 0 is never written; the file's first entry is tile value 1.
    for (int value = 1; value < int(collision.solid.size()); ++value)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 3; ++r) {
                int bit = 4 * r + c;
                putInt(bytes, (collision.solid[size_t(value)] >> bit) & 1);
                putInt(bytes, (collision.action[size_t(value)] >> bit) & 1);
            }
    return writeBytes(bytes, path);
}

std::optional<TileCollision> readCollisionFile(const std::string& path, int tiles) {
    auto bytes = readBytes(path);
    size_t entries = size_t(tiles) + 1;
    if (!bytes || bytes->size() != entries * collisionValuesPerTile * 4) return std::nullopt;
    // One more slot than there are entries, so value t + 1 for the last entry is still in range
    // and slot 0 stays unused.
    TileCollision collision{std::vector<uint16_t>(entries + 1, 0), std::vector<uint16_t>(entries + 1, 0)};
    for (size_t t = 0; t < entries; ++t)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 3; ++r) {
                // Matches the writing order, with columns outer and rows inner: column 1, row 2 is
                // integer 10 of the entry, and 11 is its action bit.
                size_t index = t * collisionValuesPerTile + size_t(6 * c + 2 * r);
                uint16_t bit = uint16_t(1u << (4 * r + c));
                if (getInt(*bytes, index) == 1) collision.solid[t + 1] |= bit;
                if (getInt(*bytes, index + 1) == 1) collision.action[t + 1] |= bit;
            }
    return collision;
}

TileCollision catalogCollision(int tiles) {
    TileCollision collision{std::vector<uint16_t>(size_t(tiles) + 2, 0), std::vector<uint16_t>(size_t(tiles) + 2, 0)};
    // Fills values 1 … tiles + 1, the same T + 1 entries the file carries; values past 442 read as
    // empty through tileInfo.
    for (int value = 1; value <= tiles + 1; ++value) {
        collision.solid[size_t(value)] = tileInfo(value).solid;
        collision.action[size_t(value)] = tileInfo(value).action;
    }
    return collision;
}

}  // namespace orbworld
