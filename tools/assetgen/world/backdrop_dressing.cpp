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

// One screen's open cells while the wall is planned: which get it and which stay black.
class ScreenWall {
public:
    ScreenWall(const WorldMap& map, int screen) : map_(map), screen_(screen) {
        for (int y = 0; y < screenRows; ++y)
            for (int x = 0; x < screenColumns; ++x) {
                int below = y + 1 < screenRows ? value(x, y + 1) : 0;
                bool aboveSpot = y + 1 >= 2 && below >= 1 && below <= lastSceneryTile;
                wall_[index(x, y)] = value(x, y) == 0 && (screen == coreScreen || !aboveSpot);
            }
    }

    int value(int x, int y) const { return map_.cell(screen_, x, y); }
    bool wall(int x, int y) const { return inside(x, y) && wall_[index(x, y)]; }
    // Open cells outside the screen do not count: only one screen is ever seen at a time.
    bool black(int x, int y) const { return inside(x, y) && value(x, y) == 0 && !wall_[index(x, y)]; }

    // Takes the wall away where it would make a spot of itself or stand between two black cells (there
    // is no look for a wall open on both sides), until nothing changes.
    void settle() {
        for (bool changed = true; changed;) {
            changed = false;
            for (int y = 0; y < screenRows; ++y)
                for (int x = 0; x < screenColumns; ++x) {
                    if (!wall(x, y)) continue;
                    if ((y >= 2 && black(x, y - 1)) || (black(x - 1, y) && black(x + 1, y))) {
                        wall_[index(x, y)] = false;
                        changed = true;
                    }
                }
        }
    }

    float chance() const {
        float p = 0;
        for (int y = 0; y < screenRows; ++y)
            for (int x = 0; x < screenColumns; ++x)
                if (black(x, y)) p += columnWeight(x) * rowWeight(y);
        return p;
    }

    // Gives back wall cells to the aliens, those beside black first, until their chance is kept.
    void keepAlienChance(float wanted) {
        while (chance() < wanted) {
            int best = -1, bestScore = -1;
            for (int y = 0; y < screenRows; ++y)
                for (int x = 0; x < screenColumns; ++x) {
                    if (!wall(x, y)) continue;
                    int score = 2 * black(x, y + 1) + black(x - 1, y) + black(x + 1, y) + y;
                    if (score > bestScore) bestScore = score, best = index(x, y);
                }
            if (best < 0) return;
            wall_[size_t(best)] = false;
            settle();
        }
    }

    uint8_t blackSides(int x, int y) const {
        return uint8_t((black(x, y + 1) ? exposedDown : 0) | (black(x - 1, y) ? exposedLeft : 0) | (black(x + 1, y) ? exposedRight : 0));
    }

private:
    static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < screenColumns && y < screenRows; }
    static size_t index(int x, int y) { return size_t(y * screenColumns + x); }

    const WorldMap& map_;
    int screen_;
    std::array<bool, screenColumns * screenRows> wall_{};
};

// Platforms in front of the wall show it behind them, where no side of them borders black.
void backPlatforms(WorldMap& map, int screen, int group, const ScreenWall& wall) {
    int colour = passageColour(map, screen);
    for (int y = 0; y < screenRows; ++y)
        for (int x = 0; x < screenColumns; ++x) {
            int v = map.cell(screen, x, y);
            const TileInfo& info = tileInfo(v);
            int backed = v == girder ? girderOverBackdrop(group) : info.kind == TileKind::ledge && !info.onBackdrop ? ledgeOverBackdrop(info.group) : 0;
            if (backed == 0 || wall.black(x, y + 1) || wall.black(x - 1, y) || wall.black(x + 1, y)) continue;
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
    for (int s = 1; s <= screenCount; ++s) {
        int group = plan[size_t(s)].group;
        float before = alienPlacementChance(map, s);
        ScreenWall wall(map, s);
        if (s != coreScreen) {
            wall.settle();
            wall.keepAlienChance(std::min(before, leastAlienPlacementChance));
        }
        std::array<int, screenColumns * screenRows> dressed{};
        for (int y = 0; y < screenRows; ++y)
            for (int x = 0; x < screenColumns; ++x) {
                report.emptyBefore += wall.value(x, y) == 0;
                if (!wall.wall(x, y)) continue;
                uint8_t sides = s == coreScreen ? 0 : wall.blackSides(x, y);
                bool underRock = y > 0 && tileInfo(wall.value(x, y - 1)).kind == TileKind::rock;
                int look = rng.range(0, 99);
                dressed[size_t(y * screenColumns + x)] =
                    underRock && sides == 0 && s != coreScreen && rng.chance(0.3f) ? hangingTile(group, look) : backdropTile(group, sides, look);
                ++report.cells;
            }
        if (s != coreScreen) backPlatforms(map, s, group, wall);
        for (int y = 0; y < screenRows; ++y)
            for (int x = 0; x < screenColumns; ++x)
                if (int v = dressed[size_t(y * screenColumns + x)]) map.setCell(s, x, y, v);
        float after = alienPlacementChance(map, s);
        report.leastChanceBefore = std::min(report.leastChanceBefore, before);
        if (s != coreScreen) report.leastChanceAfter = std::min(report.leastChanceAfter, after);
    }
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
