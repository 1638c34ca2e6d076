#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "asset_table.h"
#include "generated_assets.h"
#include "world/reach_checker.h"
#include "world/tile_catalog.h"
#include "world/world_rules.h"

namespace {

using namespace orbworld;

struct World {
    WorldMap map;
    TileCollision collision;
};

World generatedWorld() {
    const std::string& dir = assettest::generatedAssets();
    auto map = readMapFile(dir + "/data/orbdata.dat");
    auto collision = readCollisionFile(dir + "/data/tilecoldata.dat", assetgen::tileCount);
    EXPECT_TRUE(map && collision);
    return {map ? *map : WorldMap{}, collision ? *collision : TileCollision{}};
}

bool mentions(const WorldReport& report, const std::string& text) {
    for (const std::string& f : report.failures)
        if (f.find(text) != std::string::npos) return true;
    return false;
}

TEST(WorldChecker, GeneratedWorldIsPlayable) {
    World w = generatedWorld();
    WorldReport report = checkWorld(w.map, w.collision);
    for (const std::string& f : report.failures) ADD_FAILURE() << f;
    EXPECT_EQ(report.reachedScreens, screenCount);
    EXPECT_EQ(report.reachedSpots, report.spots);
    // The core is within reach on the platform energy a game starts with (24, half a unit a platform).
    EXPECT_GE(report.coreClimb, 0);
    EXPECT_LE(report.coreClimb, 48);
    // Enough of every device to make the world worth exploring.
    EXPECT_GT(report.lifts, 5);
    EXPECT_GT(report.docks, 5);
    EXPECT_GT(report.passages, 5);
    EXPECT_GT(report.doors, 3);
    EXPECT_GT(report.keycardDoors, 2);
    EXPECT_GT(report.spikes, 5);
    EXPECT_GT(report.bridges, 2);
    EXPECT_GT(report.nodes, 5);
}

void fillScreen(WorldMap& map, int screen, int value) {
    for (int y = 0; y < screenRows; ++y)
        for (int x = 0; x < screenColumns; ++x) map.setCell(screen, x, y, value);
}

// Each fault is one a broken builder could make; the checker must name it.
TEST(WorldChecker, NamesTheFaultsOfABrokenWorld) {
    struct Fault {
        const char* what;
        std::function<void(WorldMap&)> apply;
        const char* expected;
    };
    const Fault faults[] = {
        {"hole in the world's top edge", [](WorldMap& m) { m.setCell(5, 3, 0, 0); }, "outer edge open"},
        {"hole in the world's right edge", [](WorldMap& m) { m.setCell(16 * 10, 7, 3, 0); }, "outer edge open"},
        {"core screen walled in", [](WorldMap& m) { fillScreen(m, coreScreen, rockTile(8, 0, 0)); }, "screen 200 unreachable"},
        {"teleporter missing", [](WorldMap& m) {
             for (int y = 0; y < screenRows; ++y)
                 for (int x = 0; x < screenColumns; ++x)
                     if (m.cell(41, x, y) == teleporter) m.setCell(41, x, y, 0);
         }, "screen 41 needs exactly one teleporter"},
        {"teleporter on a screen without a code", [](WorldMap& m) { m.setCell(100, 3, 3, teleporter); }, "teleporter on screen 100"},
        {"no floor under the start", [](WorldMap& m) { m.setCell(startScreen, startColumn, startRow + 1, 0); }, "no floor under the start"},
        {"passage without partner", [](WorldMap& m) { m.setCell(300, 3, 3, passageLeft); }, "passage without partner"},
        {"lift without exit", [](WorldMap& m) {
             m.setCell(300, 4, 4, liftEntry1);
             for (int y = 0; y < 4; ++y) m.setCell(300, 4, y, rockTile(4, 0, 0));
         }, "lift without exit"},
    };
    World clean = generatedWorld();
    for (const Fault& f : faults) {
        WorldMap map = clean.map;
        f.apply(map);
        WorldReport report = checkWorld(map, clean.collision);
        EXPECT_TRUE(mentions(report, f.expected)) << f.what;
    }
}

// Walls across the start screen's two ways out shut the player in: the model must not pass through rock.
TEST(WorldChecker, WallsShutThePlayerIn) {
    World w = generatedWorld();
    WorldMap map = w.map;
    int rock = rockTile(1, 0, 0);
    map.setCell(startScreen, 0, 4, rock);  // the passage to the left
    map.setCell(startScreen, 2, 5, rock);  // the shaft down
    WorldReport report = checkWorld(map, w.collision);
    EXPECT_EQ(report.reachedScreens, 1);
    EXPECT_TRUE(mentions(report, "screen 200 unreachable"));
}

}  // namespace
