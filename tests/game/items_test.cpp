// Items on the first screen: picking up the keycard from where play starts, the fourth item dropped where
// the player stands and picked up again on the spot; a power-up; a pyramid that exchanges an element, and
// never the access card or the keycard.
#include <gtest/gtest.h>

#include <optional>

#include "game/game_run.h"
#include "game/play_views.h"
#include "game/scenario_keys.h"

namespace {

constexpr int key1 = 2;

// The items the status panel shows in its four cargo slots (0 for an empty one).
std::vector<int> cargo(const Picture& frame, const std::vector<int>& candidates) {
    std::vector<int> items;
    for (int slot = 0; slot < 4; ++slot) {
        int shown = 0;
        for (int item : candidates)
            if (shows(frame, gamePicture("gfx/coreelements.bmp", 32, 32, item - 1), 406 + 32 * slot, 30)) shown = item;
        items.push_back(shown);
    }
    return items;
}

TEST(Items, PickUpDropCyclePowerUpAndPyramid) {
    Scenario scenario;
    // The access card, element 24 (offered only when nothing else is), element 5 and element 20 are carried;
    // a power-up of kind 8 (a life) stands to the right and a pyramid to the left.
    scenario.prepare =
        "aliennumber = 0\n"
        "inventory(1) = 25 : elementinventory(1) = 17 : elementx(17) = 0 : elementy(17) = 0\n"
        "inventory(2) = 24 : elementinventory(2) = 1 : elementx(1) = 0 : elementy(1) = 0\n"
        "inventory(3) = 5 : elementinventory(3) = 2 : elementx(2) = 0 : elementy(2) = 0\n"
        "inventory(4) = 20 : elementinventory(4) = 3 : elementx(3) = 0 : elementy(3) = 0\n"
        "powerup(9) = 8 : powerupx(9) = 366 : powerupy(9) = 280\n"
        "cheopx(9) = 300 : cheopy(9) = 280\n"
        "DebugLog \"needed \" + core(1)\n";
    scenario.input = startPlay() + press(20, leftAlt) + press(30, cursorRight, 4) + press(50, cursorLeft, 8) +
                     press(70, cursorUp, 3) + press(160, key1) + press(200, leftAlt);
    scenario.capture = "20,22,29,32,33,71,138,150,161,170,202";
    scenario.frames = 202;
    ScenarioRuns runs = runBothBuilds(scenario);
    ASSERT_TRUE(bothRan(runs, {20, 33, 71, 150, 170, 202}));
    const ScenarioRun& run = runs.checked;
    const std::vector<int> items = {5, 11, 20, 24, 25, 26};

    // Play starts on the keycard: the pick-up key takes it into the first slot, shifts the rest along and
    // drops the fourth item where the player stands.
    EXPECT_EQ(cargo(run.frame(20), items), (std::vector<int>{25, 24, 5, 20}));
    EXPECT_TRUE(run.logged("inventory 26 25 24 5"));
    EXPECT_EQ(cargo(run.frame(22), items), (std::vector<int>{26, 25, 24, 5}));

    // Walking right into the power-up collects it: a life, and a few points.
    EXPECT_TRUE(shows(run.frame(29), gamePicture("gfx/powerups.bmp", 32, 32, 7), 366, 280, playArea));
    EXPECT_TRUE(shows(run.frame(32), gamePicture("gfx/powerups.bmp", 32, 32, 7), 366, 280, playArea));
    EXPECT_FALSE(shows(run.frame(33), gamePicture("gfx/powerups.bmp", 32, 32, 7), 366, 280, playArea));
    EXPECT_TRUE(showsDigits(run.frame(33), "gfx/orbfont.bmp", "05", 222, 62));
    EXPECT_TRUE(run.logged("power-up of kind 8"));

    // Up at the pyramid: its key code, granted with the access card; then the exchange, which offers the
    // first carried element (5, not the keycard or the access card before it) for four items, one of them
    // the element the core's first slot needs.
    EXPECT_GT(coverage(run.frame(20), gameSheet("gfx/cheops.bmp"), 300, 280), 0.5) << "half under the keycard";
    EXPECT_TRUE(showsGameText(run.frame(71), 3, 8, 7, "Cheops Key Code"));
    EXPECT_TRUE(showsGameText(run.frame(138), 1, 7, 15, "ACCESS AUTHORISED"));
    Picture exchange = run.frame(150);
    EXPECT_TRUE(showsGameText(exchange, 1, 8, 7, "Exchange"));
    EXPECT_TRUE(shows(exchange, gamePicture("gfx/coreelements.bmp", 32, 32, 4), 330, 220));
    int needed = 0;
    for (const std::string& line : run.log)
        if (line.rfind("needed ", 0) == 0) needed = std::stoi(line.substr(7));
    ASSERT_GT(needed, 0);
    bool offered = false;
    for (int k = 0; k < 4; ++k) offered = offered || shows(exchange, gamePicture("gfx/coreelements.bmp", 32, 32, needed - 1), 100 + 114 * k, 280);
    EXPECT_TRUE(offered);
    EXPECT_TRUE(run.logged("exchange: choice 1, inventory 26 25 24 "));
    EXPECT_LT(coverage(run.frame(170), gameSheet("gfx/cheops.bmp"), 300, 280), 0.2) << "the pyramid is gone";

    // The pick-up key where element 20 was dropped takes it back into the first slot.
    EXPECT_TRUE(run.logged("inventory 20 26 25 24"));
    EXPECT_EQ(cargo(run.frame(202), items), (std::vector<int>{20, 26, 25, 24}));
}

}  // namespace
