// The core on screen 200: carried elements that slots need are scanned, shown and fitted, the one for the
// ninth slot in the fourth inventory slot too; screen 200 counts as visited; the player is put on 199.
#include <gtest/gtest.h>

#include <optional>

#include "game/game_run.h"
#include "game/play_views.h"
#include "game/scenario_keys.h"

namespace {

TEST(Core, ElementsAreFittedAndTheCoreScreenCounts) {
    Scenario scenario;
    // Next to the core's screen with the elements of its first and last slots, in the first and the last
    // cargo slot, every other screen of the world visited.
    scenario.prepare =
        "screennumber = 199 : blobx = 530 : bloby = 328 : aliennumber = 0\n"
        "powerup(199) = 0 : cheopx(199) = 0 : cheopy(199) = 0\n"
        "inventory(1) = core(1) : elementinventory(1) = 1\n"
        "inventory(4) = core(9) : elementinventory(4) = 2\n"
        "For s = 1 To 512 : screenvisited(s) = 1 : Next : screenvisited(200) = 0\n";
    scenario.input = startPlay() + press(20, cursorRight, 8) + press(1100, key7, 1);
    scenario.capture = "900,1090,1101";
    scenario.frames = 1101;
    ScenarioRuns runs = runBothBuilds(scenario);
    ASSERT_TRUE(bothRan(runs, {900, 1090, 1101}));
    const ScenarioRun& run = runs.checked;

    EXPECT_TRUE(run.loggedInOrder({"screen 200", "core slot 1 filled", "core slot 9 filled", "screen 199"})) << run.process.err;

    // The ending phase shows both slots filled with their pieces of the core.
    Picture ending = run.frame(900);
    EXPECT_TRUE(shows(ending, gamePicture("gfx/coreelements.bmp", 32, 32, 0), 272, 217));
    EXPECT_TRUE(shows(ending, gamePicture("gfx/coreelements.bmp", 32, 32, 8), 336, 281));
    // Then the player stands on screen 199 at the core's exit, and the report counts every screen visited.
    std::optional<BlobSeen> blob = findBlob(run.frame(1090));
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->x, 532);
    EXPECT_EQ(blob->y, 328);
    EXPECT_EQ(blob->frame, 1);
    Picture report = run.frame(1101);
    EXPECT_TRUE(showsGameText(report, 2, 23, 4, "100%"));
    EXPECT_TRUE(showsGameText(report, 1, 10, 14, "02"));
    EXPECT_TRUE(shows(report, gamePicture("gfx/coreelements.bmp", 32, 32, 0), 396, 279));
    EXPECT_TRUE(shows(report, gamePicture("gfx/coreelements.bmp", 32, 32, 8), 460, 343));
}

}  // namespace
