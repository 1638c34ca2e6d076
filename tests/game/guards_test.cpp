// What the map should prevent but the game guards against: a world whose cells would have the game read
// outside its tables, and a screen change that would leave the world. Run with checks on, any index that
// strayed would end the run with an error.
#include <gtest/gtest.h>

#include "game/game_run.h"
#include "game/play_views.h"
#include "game/scenario_keys.h"

namespace {

// Screen 1 gets a spot in its first column, whose left neighbour lies before the map's first column, and
// screen 9 an empty last cell, which a platform's collision pass reads as the tile of value 0.
TEST(Guards, CellsAtTheEdgesOfTheMapAndOfTheTileSheet) {
    Scenario scenario;
    scenario.mapEdits = {{1, 0, 1, 0}, {1, 0, 2, 1}, {9, 7, 5, 0}};
    scenario.input = startPlay() + press(20, cursorDown);
    scenario.capture = "22";
    scenario.frames = 22;
    ScenarioRuns runs = runBothBuilds(scenario);
    ASSERT_TRUE(bothRan(runs, {22}));
    EXPECT_TRUE(blobAt(runs.checked.frame(22), 334, 264));
    EXPECT_TRUE(shows(runs.checked.frame(22), gamePicture("gfx/jumpplat.bmp", 32, 16, 0), 334, 296, playArea));
}

// The player above the top of the world's first row of screens stays on its screen, at its top edge.
TEST(Guards, NoScreenBeyondTheWorld) {
    Scenario scenario;
    scenario.prepare = "blobx = 334 : bloby = 100 : aliennumber = 0\n";
    scenario.input = startPlay();
    scenario.capture = "12";
    scenario.frames = 14;
    ScenarioRuns runs = runBothBuilds(scenario);
    ASSERT_TRUE(bothRan(runs, {12}));
    EXPECT_TRUE(runs.checked.logged("screen 9"));
    EXPECT_FALSE(runs.checked.logged("screen -7"));
    EXPECT_TRUE(blobAt(runs.checked.frame(12), 334, 120));
}

}  // namespace
