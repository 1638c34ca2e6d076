// Walking, building platforms to climb and falling back, on a plain floor of the world with the aliens away:
// the player's positions and pictures frame by frame, and the platform energy bar.
#include <gtest/gtest.h>

#include <cmath>

#include "game/game_run.h"
#include "game/play_views.h"
#include "game/scenario_keys.h"
#include "game/world.h"

namespace {

// The fall onto a floor whose top is at floorTop, from standing at y with fall speed 2, as the player's
// probes and gravity make it: the rounded height drawn in each frame.
std::vector<int> fallOnto(int floorTop, float y, int frames) {
    auto overlaps = [floorTop](float top) {
        int probe = int(std::nearbyint(top));
        return probe < floorTop + 16 && floorTop < probe + 4;
    };
    std::vector<int> drawn;
    float gravity = 2;
    for (int n = 0; n < frames; ++n) {
        bool down = overlaps(y + 30), fall = overlaps(y + 40);
        if (!down) {
            y += gravity;
            if (!fall && gravity < 4) gravity += 0.1f;
        }
        if (fall) {
            gravity = 2;
            y = std::nearbyint(y);
        }
        drawn.push_back(int(std::nearbyint(y)));
    }
    return drawn;
}

TEST(Movement, WalkClimbOnPlatformsAndFallBack) {
    World world(gameFolder());
    ASSERT_TRUE(world.loaded());
    World::Cell floor = world.floor(4);
    ASSERT_GT(floor.screen, 0) << "the world has no plain floor four tiles wide";
    int x0 = floor.px() + 8, y0 = floor.py() - 32;

    Scenario scenario;
    scenario.prepare = "screennumber = " + std::to_string(floor.screen) + "\nblobx = " + std::to_string(x0) +
                       "\nbloby = " + std::to_string(y0) + "\naliennumber = 0\n";
    scenario.input = startPlay() + press(20, cursorRight, 20) + press(50, cursorDown) + press(60, cursorDown) +
                     press(70, cursorDown);
    scenario.capture = "20-41,50-53,61-62,71-72,130,131,149-175";
    scenario.frames = 175;
    ScenarioRuns runs = runBothBuilds(scenario);
    ASSERT_TRUE(bothRan(runs, {20, 41, 52, 72, 130, 175}));
    const ScenarioRun& run = runs.checked;

    // Two pixels a frame while the key is down; the walking pictures step on every sixth frame.
    for (int n = 20; n <= 41; ++n) {
        int moved = std::min(std::max(n - 20, 0), 20);
        int picture = n < 27 ? 5 : n < 33 ? 6 : n < 39 ? 7 : 8;
        EXPECT_EQ(blobAt(run.frame(n), x0 + 2 * moved, y0), picture) << "frame " << n;
    }

    // Each press of the down key builds a platform where the player stood and lifts it 16 pixels onto it,
    // for half a unit of platform energy; its bar is as wide as the energy rounded to even.
    int x = x0 + 40;
    Picture platform = gamePicture("gfx/jumpplat.bmp", 32, 16, 0);
    struct Step {
        int frame, climbed, bar;
    };
    for (Step step : {Step{52, 16, 24}, Step{62, 32, 23}, Step{72, 48, 22}}) {
        const Picture& picture = run.frame(step.frame);
        EXPECT_TRUE(blobAt(picture, x, y0 - step.climbed)) << "frame " << step.frame;
        EXPECT_TRUE(shows(picture, platform, x, y0 - step.climbed + 32, playArea)) << "frame " << step.frame;
        EXPECT_EQ(energyBar(picture, "gfx/bpenergy.bmp", 316, 47), step.bar) << "frame " << step.frame;
    }
    // A platform lives 80 frames, its last ten in its fourth picture; the top one goes in frame 151.
    EXPECT_TRUE(shows(run.frame(130), gamePicture("gfx/jumpplat.bmp", 32, 16, 3), x, y0 + 16, playArea));
    EXPECT_FALSE(shows(run.frame(149), platform, x, y0 + 16, playArea));

    // Then the player falls, faster each frame until the floor is 16 pixels below, and lands on it.
    std::vector<int> fall = fallOnto(y0 + 32, float(y0 - 48), 24);
    for (int n = 152; n <= 175; ++n) EXPECT_TRUE(blobAt(run.frame(n), x, fall[size_t(n - 152)])) << "frame " << n;
    EXPECT_EQ(fall.back(), fall[fall.size() - 2]) << "the fall has ended";
}

}  // namespace
