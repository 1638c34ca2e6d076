#include "world/backdrop_dressing.h"

#include <algorithm>
#include <array>
#include <map>

#include "rng.h"
#include "world/placement_rules.h"
#include "world/tile_catalog.h"
#include "world/world_rules.h"

namespace orbworld {
namespace {

// int(Rnd(7)) and int(Rnd(5)) pick the cell: the end values are half as likely as the others.
float columnWeight(int x) { return x == 0 || x == screenColumns - 1 ? 1.0f / 14 : 1.0f / 7; }
float rowWeight(int y) { return y == 0 || y == screenRows - 1 ? 1.0f / 10 : 1.0f / 5; }

// The wall while it is planned: which open cells of the world get it. Rules are read within one screen,
// except the spots' room tests, which read the map as the game holds it (placement_rules.h).
class WallPlan {
public:
    explicit WallPlan(const WorldMap& map) : map_(map), wall_(size_t(worldColumns) * worldRows, false) {}

    int value(int s, int x, int y) const { return map_.cell(s, x, y); }
    bool wall(int s, int x, int y) const { return inside(x, y) && wall_[index(s, x, y)]; }
    // Open cells outside the screen do not count: only one screen is ever seen at a time.
    bool black(int s, int x, int y) const { return inside(x, y) && value(s, x, y) == 0 && !wall_[index(s, x, y)]; }

    // Every open cell but those above a spot; on the core screen every open cell.
    void start(int s) {
        for (int y = 0; y < screenRows; ++y)
            for (int x = 0; x < screenColumns; ++x) {
                int below = y + 1 < screenRows ? value(s, x, y + 1) : 0;
                bool aboveSpot = y + 1 >= 2 && below >= 1 && below <= lastSceneryTile;
                wall_[index(s, x, y)] = value(s, x, y) == 0 && (s == coreScreen || !aboveSpot);
            }
    }

    // Takes the wall away where it would make a spot of itself or stand between two black cells (there
    // is no look for a wall open on both sides), until nothing changes.
    void settle(int s) {
        if (s == coreScreen) return;
        for (bool changed = true; changed;) {
            changed = false;
            for (int y = 0; y < screenRows; ++y)
                for (int x = 0; x < screenColumns; ++x) {
                    if (!wall(s, x, y)) continue;
                    if ((y >= 2 && black(s, x, y - 1)) || (black(s, x - 1, y) && black(s, x + 1, y))) {
                        wall_[index(s, x, y)] = false;
                        changed = true;
                    }
                }
        }
    }

    // Whether the game finds the cell at a flat column and row empty with the wall in place.
    bool openForGame(int column, int row) const {
        if (gameCell(map_, column, row) != 0) return false;
        if (column < 0 || column >= screenCount * screenColumns) return true;
        return !wall(column / screenColumns + 1, column % screenColumns, row);
    }
    void clearForGame(int column, int row) {
        if (column < 0 || column >= screenCount * screenColumns || row < 0 || row >= screenRows) return;
        int s = column / screenColumns + 1;
        wall_[index(s, column % screenColumns, row)] = false;
        settle(s);
    }

    float chance(int s) const {
        float p = 0;
        for (int y = 0; y < screenRows; ++y)
            for (int x = 0; x < screenColumns; ++x)
                if (black(s, x, y)) p += columnWeight(x) * rowWeight(y);
        return p;
    }

    // Gives back wall cells to the aliens, those beside black first, until their chance is kept.
    void keepAlienChance(int s, float wanted) {
        while (chance(s) < wanted) {
            int bestX = -1, bestY = -1, bestScore = -1;
            for (int y = 0; y < screenRows; ++y)
                for (int x = 0; x < screenColumns; ++x) {
                    if (!wall(s, x, y)) continue;
                    int score = 2 * black(s, x, y + 1) + black(s, x - 1, y) + black(s, x + 1, y) + y;
                    if (score > bestScore) bestScore = score, bestX = x, bestY = y;
                }
            if (bestX < 0) return;
            wall_[index(s, bestX, bestY)] = false;
            settle(s);
        }
    }

    uint8_t blackSides(int s, int x, int y) const {
        return uint8_t((black(s, x, y + 1) ? exposedDown : 0) | (black(s, x - 1, y) ? exposedLeft : 0) |
                       (black(s, x + 1, y) ? exposedRight : 0));
    }

private:
    static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < screenColumns && y < screenRows; }
    static size_t index(int s, int x, int y) { return size_t(screenTop(s) + y) * worldColumns + size_t(screenLeft(s) + x); }

    const WorldMap& map_;
    std::vector<bool> wall_;
};

// The cells a spot's room tests read, as flat columns and rows.
struct RoomCells {
    std::array<std::array<int, 2>, 3> cells;
};
RoomCells powerupRoomCells(int column, int y) { return {{{{column, y - 2}, {column + 1, y - 1}, {column - 1, y - 1}}}}; }
RoomCells elementRoomCells(int column, int y) { return {{{{column, y - 2}, {column - 1, y}, {column + 1, y}}}}; }

// The game stands power-ups and elements on spots with room around them where it can; the wall fills
// much of that room. Each screen keeps some choice: spots of each kind keep their room, those needing the
// least wall taken away first.
void keepRoom(WallPlan& plan, const WorldMap& map, int s) {
    std::vector<Spot> spots = screenSpots(map, s);
    int first = (s - 1) * screenColumns;
    for (bool powerup : {true, false}) {
        auto cellsOf = [&](const Spot& spot) { return powerup ? powerupRoomCells(first + spot.x, spot.y) : elementRoomCells(first + spot.x, spot.y); };
        auto hasRoom = [&](const Spot& spot) {
            RoomCells r = cellsOf(spot);
            int open = 0;
            for (const auto& c : r.cells) open += plan.openForGame(c[0], c[1]);
            return powerup ? open == 3 : open > 0;
        };
        int wanted = 0, have = 0;
        for (const Spot& spot : spots) {
            wanted += powerup ? spot.powerupRoom : spot.elementRoom;
            have += hasRoom(spot);
        }
        wanted = std::min(wanted, roomySpotsKept);
        while (have < wanted) {
            const Spot* best = nullptr;
            int bestCost = 99;
            for (const Spot& spot : spots) {
                if (!(powerup ? spot.powerupRoom : spot.elementRoom) || hasRoom(spot)) continue;
                int cost = 0;
                for (const auto& c : cellsOf(spot).cells) cost += gameCell(map, c[0], c[1]) == 0 && !plan.openForGame(c[0], c[1]);
                if (!powerup) cost = std::min(cost, 1);
                if (cost < bestCost) bestCost = cost, best = &spot;
            }
            if (!best) break;
            for (const auto& c : cellsOf(*best).cells) {
                if (gameCell(map, c[0], c[1]) != 0) continue;
                plan.clearForGame(c[0], c[1]);
                if (!powerup) break;  // one open cell is room enough for an element
            }
            have = 0;
            for (const Spot& spot : spots) have += hasRoom(spot);
        }
    }
}

// Platforms in front of the wall show it behind them, where no side of them borders black.
void backPlatforms(WorldMap& map, int screen, int group, const WallPlan& wall) {
    int colour = passageColour(map, screen);
    for (int y = 0; y < screenRows; ++y)
        for (int x = 0; x < screenColumns; ++x) {
            int v = map.cell(screen, x, y);
            const TileInfo& info = tileInfo(v);
            int backed = v == girder ? girderOverBackdrop(group) : info.kind == TileKind::ledge && !info.onBackdrop ? ledgeOverBackdrop(info.group) : 0;
            if (backed == 0 || wall.black(screen, x, y + 1) || wall.black(screen, x - 1, y) || wall.black(screen, x + 1, y)) continue;
            map.setCell(screen, x, y, backed);
            // The ledge that gives the screen its passage colour keeps its value.
            if (passageColour(map, screen) != colour) map.setCell(screen, x, y, v);
        }
}

// The colour group most of a screen's rock belongs to.
int rockGroup(const WorldMap& map, int screen) {
    std::map<int, int> count;
    for (int y = 0; y < screenRows; ++y)
        for (int x = 0; x < screenColumns; ++x) {
            const TileInfo& info = tileInfo(map.cell(screen, x, y));
            if (info.kind == TileKind::rock) ++count[info.group];
        }
    int best = 0;
    for (const auto& [group, n] : count)
        if (best == 0 || n > count[best]) best = group;
    return best;
}

bool wallTile(const TileInfo& info) { return info.kind == TileKind::backdrop || info.kind == TileKind::hanging; }

}  // namespace

float alienPlacementChance(const WorldMap& map, int screen) {
    float p = 0;
    for (int y = 0; y < screenRows; ++y)
        for (int x = 0; x < screenColumns; ++x)
            if (map.cell(screen, x, y) == 0) p += columnWeight(x) * rowWeight(y);
    return p;
}

BackdropReport addBackdrop(WorldMap& map, const WorldPlan& plan, uint64_t seed) {
    BackdropReport report;
    assetgen::Rng rng(seed ^ 0xBAC4D0ull);
    WallPlan wall(map);
    for (int s = 1; s <= screenCount; ++s) {
        wall.start(s);
        wall.settle(s);
    }
    for (int s = 1; s <= screenCount; ++s)
        if (s != coreScreen) keepRoom(wall, map, s);
    for (int s = 1; s <= screenCount; ++s) {
        float before = alienPlacementChance(map, s);
        report.leastChanceBefore = std::min(report.leastChanceBefore, before);
        if (s != coreScreen) wall.keepAlienChance(s, std::min(before, leastAlienPlacementChance));
    }
    for (int s = 1; s <= screenCount; ++s) {
        int group = plan[size_t(s)].group;
        std::array<int, screenColumns * screenRows> dressed{};
        for (int y = 0; y < screenRows; ++y)
            for (int x = 0; x < screenColumns; ++x) {
                report.emptyBefore += wall.value(s, x, y) == 0;
                if (!wall.wall(s, x, y)) continue;
                uint8_t sides = s == coreScreen ? 0 : wall.blackSides(s, x, y);
                bool underRock = y > 0 && tileInfo(wall.value(s, x, y - 1)).kind == TileKind::rock;
                int look = rng.range(0, 99);
                dressed[size_t(y * screenColumns + x)] =
                    underRock && sides == 0 && s != coreScreen && rng.chance(0.3f) ? hangingTile(group, look) : backdropTile(group, sides, look);
                ++report.cells;
            }
        if (s != coreScreen) backPlatforms(map, s, group, wall);
        for (int y = 0; y < screenRows; ++y)
            for (int x = 0; x < screenColumns; ++x)
                if (int v = dressed[size_t(y * screenColumns + x)]) map.setCell(s, x, y, v);
    }
    // Taken afterwards: the wall of one screen can touch the room tests of the next.
    for (int s = 1; s <= screenCount; ++s)
        if (s != coreScreen) report.leastChanceAfter = std::min(report.leastChanceAfter, alienPlacementChance(map, s));
    report.emptyAfter = report.emptyBefore - report.cells;
    return report;
}

WorldMap withoutBackdrop(const WorldMap& map) {
    WorldMap plain = map;
    for (int row = 0; row < worldRows; ++row)
        for (int column = 0; column < worldColumns; ++column) {
            int v = map.at(column, row);
            const TileInfo& info = tileInfo(v);
            if (wallTile(info)) plain.set(column, row, 0);
            else if (v == girderOnSteel || v == girderOnCircuit) plain.set(column, row, girder);
            else if (info.kind == TileKind::ledge && info.onBackdrop) plain.set(column, row, ledgeTile(info.group, 1));
        }
    return plain;
}

std::vector<std::string> backdropFaults(const WorldMap& map) {
    std::vector<std::string> faults;
    WorldMap plain = withoutBackdrop(map);
    auto at = [](int screen, int x, int y) {
        return "screen " + std::to_string(screen) + " tile (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    };
    for (int s = 1; s <= screenCount; ++s) {
        for (int y = 0; y < screenRows; ++y)
            for (int x = 0; x < screenColumns; ++x) {
                int v = map.cell(s, x, y), was = plain.cell(s, x, y);
                if (v == was) continue;
                // Outside 2–120 for the passage colour, inside 1–394 for no role, the plain tile's cells.
                if (v < 121 || v > lastSceneryTile) faults.push_back("back wall value " + std::to_string(v) + " at " + at(s, x, y));
                if (tileInfo(v).solid != tileInfo(was).solid || tileInfo(v).action != tileInfo(was).action)
                    faults.push_back("back wall changes collision at " + at(s, x, y));
            }
        if (s == coreScreen) continue;
        std::vector<Spot> spots = screenSpots(map, s), before = screenSpots(plain, s);
        auto same = [](const Spot& a, const Spot& b) { return a.x == b.x && a.y == b.y; };
        if (!std::equal(spots.begin(), spots.end(), before.begin(), before.end(), same))
            faults.push_back("back wall changes the spots of screen " + std::to_string(s));
        auto rooms = [](const std::vector<Spot>& list, bool powerup) {
            return int(std::count_if(list.begin(), list.end(), [&](const Spot& p) { return powerup ? p.powerupRoom : p.elementRoom; }));
        };
        for (bool powerup : {true, false})
            if (rooms(spots, powerup) < std::min(roomySpotsKept, rooms(before, powerup)))
                faults.push_back("back wall leaves screen " + std::to_string(s) + " too few spots with room for " +
                                 (powerup ? "a power-up" : "an element"));
        int colour = passageColour(map, s), group = rockGroup(map, s);
        if (colour != group)
            faults.push_back("passages of screen " + std::to_string(s) + " coloured as group " + std::to_string(colour) + ", its rock is group " +
                             std::to_string(group));
        float wanted = std::min(alienPlacementChance(plain, s), leastAlienPlacementChance);
        if (alienPlacementChance(map, s) < wanted - 1e-6f) faults.push_back("back wall keeps aliens off screen " + std::to_string(s));
    }
    return faults;
}

}  // namespace orbworld
