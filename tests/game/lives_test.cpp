// Five lives on a screen with a spike pit: walking into it kills, the player comes back where the game
// started (not on the spikes), and the fifth death ends the game; the report, the high-score table and the
// title menu follow.
#include <gtest/gtest.h>

#include <optional>

#include "game/game_run.h"
#include "game/play_views.h"
#include "game/scenario_keys.h"
#include "game/world.h"

namespace {

std::string number(int n) { return std::to_string(n); }

TEST(Lives, SpikesTakeFiveLivesThenReportAndHighScores) {
    World world(gameFolder());
    ASSERT_TRUE(world.loaded());
    World::Cell pit = world.spikePit();
    ASSERT_GT(pit.screen, 0) << "the world has no spike pit to walk into";
    int x0 = pit.px() - 128 + 16, y0 = pit.py() - 32;
    std::string s = number(pit.screen);

    Scenario scenario;
    scenario.prepare = "screennumber = " + s + " : blobx = " + number(x0) + " : bloby = " + number(y0) +
                       " : aliennumber = 0\npowerup(" + s + ") = 0 : cheopx(" + s + ") = 0 : cheopy(" + s + ") = 0\n";
    // Into the pit; after the first death the player stands still, then walks in again and again, the key
    // held through every death; it is let go once the game has ended, and a key leaves the table.
    scenario.input = startPlay() + press(20, cursorRight, 110) + press(300, cursorRight, 1150) + press(1460, space);
    scenario.capture = "290";
    for (int n = 1100; n <= 1800; n += 20) scenario.capture += "," + number(n);
    scenario.frames = 1800;
    ScenarioRuns runs = runBothBuilds(scenario);
    ASSERT_TRUE(bothRan(runs, {290, 1200, 1800}));
    const ScenarioRun& run = runs.checked;

    // The first death on the spikes brings the player back to where the game started.
    std::optional<BlobSeen> back = findBlob(run.frame(290));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, x0);
    EXPECT_EQ(back->y, y0);
    EXPECT_TRUE(showsDigits(run.frame(290), "gfx/orbfont.bmp", "03", 222, 62));

    EXPECT_TRUE(run.loggedInOrder({"life lost, lives 3", "life lost, lives 2", "life lost, lives 1",
                                         "life lost, lives 0", "life lost, lives -1", "game over, score 0, adventure 0%"})) << run.process.err;

    // The table of heroes, in the styles of its rows, then the title menu again.
    int table = 0;
    for (int n = 1100; n <= 1800 && !table; n += 20)
        if (showsGameText(run.frame(n), 3, 9, -1, "CORE OF HEROES")) table = n;
    ASSERT_GT(table, 0);
    struct Row {
        const char *initials, *score, *adventure;
        int style;
    };
    const Row rows[] = {{"RTQ", "103825", "35%", 1}, {"PLK", "096470", "31%", 3}, {"WQA", "086475", "25%", 3},
                        {"ZEF", "073210", "19%", 3}, {"YOB", "053115", "17%", 3}, {"UIM", "031240", "13%", 2},
                        {"XAR", "011185", "6%", 2},  {"QOZ", "005640", "3%", 2}};
    Picture heroes = run.frame(table);
    for (int n = 1; n <= 8; ++n) {
        const Row& row = rows[n - 1];
        EXPECT_TRUE(showsGameText(heroes, row.style, 8, 2 * n, number(n) + ".")) << n;
        EXPECT_TRUE(showsGameText(heroes, row.style, 10, 2 * n, row.initials)) << n;
        EXPECT_TRUE(showsGameText(heroes, row.style, 14, 2 * n, row.score)) << n;
        EXPECT_TRUE(showsGameText(heroes, row.style, 21, 2 * n, row.adventure)) << n;
    }
    EXPECT_TRUE(showsGameText(run.frame(1800), 1, 4, 12, "0. START GAME"));
}

}  // namespace
