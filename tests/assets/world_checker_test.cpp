/*
 * Tests checkWorld against the generated world. The unchanged world must pass with every screen
 * and spot reached and enough of each device. Each entry in a list of deliberate damages, applied
 * to a fresh copy of the map, must produce a failure containing its expected text. Rock across the
 * start screen's exits must confine reach to that one screen. MoveModel must send every cell of
 * the core screen to one fixed place on afterCoreScreen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>

#include "asset_table.h"
#include "generated_assets.h"
#include "world/backdrop_dressing.h"
#include "world/placement_rules.h"
#include "world/reach_checker.h"
#include "world/tile_catalog.h"
#include "world/world_rules.h"

namespace {

using namespace orbworld;

using World = assettest::GeneratedWorld;

// Returns a copy, so a test can change its map without touching the shared generated world. An
// empty solid set means the data files were not read; this is reported as a non-fatal failure, so
// the caller still gets a world to work with.
World generatedWorld() {
    const World& w = assettest::generatedWorld();
    EXPECT_FALSE(w.collision.solid.empty()) << "the generated data files cannot be read";
    return w;
}

// Matches by substring, so a test can name a fault by a fragment such as "screen 200 unreachable"
// without repeating the checker's full wording.
bool mentions(const WorldReport& report, const std::string& text) {
    for (const std::string& f : report.failures)
        if (f.find(text) != std::string::npos) return true;
    return false;
}

TEST(WorldChecker, GeneratedWorldIsPlayable) {
    World w = generatedWorld();
    WorldReport report = checkWorld(w.map, w.collision);
    // Each failure line becomes its own test failure, so the checker's text shows up in the
    // output.
    for (const std::string& f : report.failures) ADD_FAILURE() << f;
    // Every screen and every counted spot must be reached from the start.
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

// The first screen but the core with a spot, and that spot.
std::pair<int, Spot> firstSpot(const WorldMap& m) {
    // Screens are numbered from 1 to screenCount. The pair {0, Spot{}} is returned when no screen
    // outside the core has a spot.
    for (int s = 1; s <= screenCount; ++s)
        if (auto spots = screenSpots(m, s); s != coreScreen && !spots.empty()) return {s, spots.front()};
    return {0, Spot{}};
}

void fillScreen(WorldMap& map, int screen, int value) {
    for (int y = 0; y < screenRows; ++y)
        for (int x = 0; x < screenColumns; ++x) map.setCell(screen, x, y, value);
}

// Each fault is one a broken builder could make; the checker must name it.
TEST(WorldChecker, NamesTheFaultsOfABrokenWorld) {
    // A description shown when the check fails, the damage done to a map copy, and the text a
    // failure line must contain.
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
             // Rows 0 to 3 of column 4, above the entry at row 4, become rock.
             for (int y = 0; y < 4; ++y) m.setCell(300, 4, y, rockTile(4, 0, 0));
         }, "lift without exit"},
        {"back wall above a spot", [](WorldMap& m) {
             // Uses the first screen other than the core that has a spot; the cell directly above
             // that spot gets a back-wall tile.
             auto [s, spot] = firstSpot(m);
             m.setCell(s, spot.x, spot.y - 1, backdropTile(1, 0, 0));
         }, "back wall changes the spots of screen"},
        {"back wall under an empty cell, a spot of its own", [](WorldMap& m) {
             // Finds the first empty cell, from row 2 down on a screen other than the core, that
             // has an empty cell above it. A back wall is put there, and returning at once keeps
             // the damage to one cell.
             for (int s = 1; s <= screenCount; ++s)
                 for (int y = 2; y < screenRows; ++y)
                     for (int x = 0; x < screenColumns; ++x)
                         if (s != coreScreen && m.cell(s, x, y) == 0 && m.cell(s, x, y - 1) == 0) {
                             m.setCell(s, x, y, backdropTile(1, 0, 0));
                             return;
                         }
         }, "back wall changes the spots of screen"},
        {"back wall in every open cell", [](WorldMap& m) {
             for (int y = 0; y < screenRows; ++y)
                 for (int x = 0; x < screenColumns; ++x)
                     if (m.cell(300, x, y) == 0) m.setCell(300, x, y, backdropTile(1, 0, 0));
         }, "back wall keeps aliens off screen 300"},
        {"back wall around every roomy spot", [](WorldMap& m) {
             // On the first screen that has any spot with power-up room (the core excluded), a
             // back wall goes two cells above each such spot. The loop then stops, so only that
             // screen loses its roomy spots.
             for (int s = 1; s <= screenCount; ++s) {
                 bool any = false;
                 for (const Spot& spot : screenSpots(m, s))
                     if (spot.powerupRoom && s != coreScreen) {
                         m.setCell(s, spot.x, spot.y - 2, backdropTile(1, 0, 0));
                         any = true;
                     }
                 if (any) return;
             }
         }, "too few spots with room for a power-up"},
        {"passages coloured by another group", [](WorldMap& m) {
             for (int i = 0; i < screenColumns * screenRows; ++i)
                 if (int v = m.cell(300, i % 8, i / 8); v > 1 && v < 121) {
                     // Values 1 to 12 form group 1, 13 to 24 group 2, and so on. Adding
                     // 12*(group%10+1-group) moves a value to the next group, and from group 10
                     // back to group 1. For example, v=13 gives group 2 and 13+12*1=25, which is
                     // in group 3.
                     int group = (v + 11) / 12;
                     m.setCell(300, i % 8, i / 8, v + 12 * (group % 10 + 1 - group));
                     return;
                 }
         }, "passages of screen 300 coloured as group"},
        {"an item could stand on the core screen", [](WorldMap& m) {
             // Finds the first column whose row-5 cell on the core screen is scenery (1 to
             // lastSceneryTile) and empties the cell above it, giving an item somewhere to stand.
             for (int x = 0; x < screenColumns; ++x)
                 if (int below = m.cell(coreScreen, x, 5); below > 0 && below <= lastSceneryTile) {
                     m.setCell(coreScreen, x, 4, 0);
                     return;
                 }
         }, "spot on the core screen"},
    };
    // The collision data is shared by every case; only the map is damaged.
    World clean = generatedWorld();
    for (const Fault& f : faults) {
        // A fresh copy per fault keeps the damages from adding up, so each case's failure comes
        // from its own fault alone.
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
    // Only the start screen itself is reached.
    EXPECT_EQ(report.reachedScreens, 1);
    EXPECT_TRUE(mentions(report, "screen 200 unreachable"));
}

// The core sequence starts as soon as the player is on the core screen and ends on screen 199: the model
// leads from anywhere on the core screen to that place, and nowhere else.
TEST(WorldChecker, TheCoreScreenLeadsBackTo199) {
    // Taken by reference, since this test reads the world and never changes it.
    const World& w = assettest::generatedWorld();
    MoveModel model(w.map, w.collision);
    for (int y = 0; y < screenRows; ++y)
        for (int x = 0; x < screenColumns; ++x) {
            std::vector<Move> moves;
            // The state uses absolute coordinates: the screen's origin plus the cell within it.
            model.moves(State{screenLeft(coreScreen) + x, screenTop(coreScreen) + y, Mode::fall1}, moves);
            // From every cell of the core screen there is exactly one move, and it lands on the
            // fixed spot checked below.
            ASSERT_EQ(moves.size(), 1u);
            EXPECT_EQ(screenAt(moves[0].to.column, moves[0].to.row), afterCoreScreen);
            EXPECT_EQ(moves[0].to.column - screenLeft(afterCoreScreen), afterCoreColumn);
            EXPECT_EQ(moves[0].to.row - screenTop(afterCoreScreen), afterCoreRow);
        }
}

}  // namespace
