// Aliens on a plain floor, placed where the scenario wants them and kept still: a shot kills one and scores
// by its kind, a touch drains life energy and lights the panel, and the spiky kind kills at once.
#include <gtest/gtest.h>

#include <optional>

#include "game/game_run.h"
#include "game/play_views.h"
#include "game/scenario_keys.h"
#include "game/world.h"

namespace {

std::string number(int n) { return std::to_string(n); }

int phase(int frame) { return animationPhase(frame); }

TEST(Aliens, ShotTouchAndTheSpikyKind) {
    World world(gameFolder());
    ASSERT_TRUE(world.loaded());
    World::Cell floor = world.floor(4);
    ASSERT_GT(floor.screen, 0);
    int x0 = floor.px() + 112, y0 = floor.py() - 32;
    std::string s = number(floor.screen);
    // Kind 3 to the left, where the first shot goes; kind 5 and the spiky kind 4 to the right; the fourth slot
    // out of the way. None of them moves.
    Scenario scenario;
    scenario.prepare = "screennumber = " + s + " : blobx = " + number(x0) + " : bloby = " + number(y0) + "\n" +
                       "powerup(" + s + ") = 0 : cheopx(" + s + ") = 0 : cheopy(" + s + ") = 0\n" +
                       "alien(1) = 3 : alienx(1) = " + number(x0 - 96) + " : alieny(1) = " + number(y0) + " : alienframe(1) = 12\n" +
                       "alien(2) = 5 : alienx(2) = " + number(x0 + 48) + " : alieny(2) = " + number(y0) + " : alienframe(2) = 20\n" +
                       "alien(3) = 4 : alienx(3) = " + number(x0 + 112) + " : alieny(3) = " + number(y0) + " : alienframe(3) = 16\n" +
                       "alien(4) = 1 : alienx(4) = 76 : alieny(4) = 136 : alienframe(4) = 4\n"
                       "For i = 1 To 4 : alienmovetype(i) = 0 : alienmoveduration(i) = 100000 : Next\n"
                       "spikeymovedistance(3) = 100000\n";
    scenario.input = startPlay() + press(20, leftControl) + press(90, cursorRight, 70);
    scenario.capture = "29-31,40,45,79-81,95,100-300";
    scenario.frames = 300;
    ScenarioRuns runs = runBothBuilds(scenario);
    ASSERT_TRUE(bothRan(runs, {30, 31, 45, 95, 150, 300}));
    const ScenarioRun& run = runs.checked;

    // The shot, fired left, reaches the alien in frame 30: 180 points for kind 3, its picture in the
    // explosion's for nine frames, nothing but the explosion in the tenth, its dead picture until the
    // twentieth, the explosion alone until the fiftieth, and then the slot is empty.
    EXPECT_TRUE(run.logged("alien of kind 3 shot, score 180")) << run.process.err;
    int ax = x0 - 96;
    Picture explosion = gamePicture("gfx/aliendeath.bmp", 32, 32, phase(30));
    EXPECT_FALSE(shows(run.frame(29), explosion, ax, y0, playArea));
    EXPECT_TRUE(shows(run.frame(30), explosion, ax, y0, playArea));
    Picture panel = run.frame(31);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(shows(panel, gamePicture("gfx/orbfont.bmp", 16, 16, glyphOf("000180"[i])), 96 + 16 * i, 44)) << i;
    EXPECT_TRUE(shows(run.frame(40), gamePicture("gfx/aliendeath.bmp", 32, 32, phase(40)), ax, y0, playArea));
    EXPECT_FALSE(shows(run.frame(40), gamePicture("gfx/aliens.bmp", 32, 32, 12), ax, y0, playArea));
    EXPECT_GT(coverage(run.frame(45), gamePicture("gfx/aliensdead.bmp", 32, 32, 12), ax, y0), 0.5);
    EXPECT_TRUE(shows(run.frame(79), gamePicture("gfx/aliendeath.bmp", 32, 32, phase(79)), ax, y0, playArea));
    EXPECT_FALSE(shows(run.frame(80), gamePicture("gfx/aliendeath.bmp", 32, 32, phase(80)), ax, y0, playArea));

    // Walking right from frame 91, the player passes through the crab of kind 5: life energy drains while
    // they touch and the panel's lights run; then it touches the spiky alien and explodes at once.
    Picture lightsAtRest = gamePicture("gfx/panellights.bmp", 92, 50, 4);
    EXPECT_EQ(energyBar(run.frame(95), "gfx/benergy.bmp", 316, 31), 64);
    // The lives are written over the lights: a picture of the lights shows most of its pixels.
    EXPECT_GT(coverage(run.frame(95), lightsAtRest, 221, 27), 0.9);
    bool lightsRan = false;
    for (int n = 100; n <= 130; ++n) lightsRan = lightsRan || coverage(run.frame(n), lightsAtRest, 221, 27) < 0.9;
    EXPECT_TRUE(lightsRan);
    int drained = energyBar(run.frame(130), "gfx/benergy.bmp", 316, 31);
    EXPECT_LT(drained, 64);

    // Two pixels a frame from frame 91 until the spiky alien is met.
    auto walked = [x0](int frame) { return x0 + 2 * (frame - 90); };
    int deathFrame = 0;
    for (int n = 100; n <= 200 && !deathFrame; ++n)
        if (!blobAt(run.frame(n), walked(n), y0)) deathFrame = n;
    ASSERT_GT(deathFrame, 0) << "the player never met the spiky alien";
    EXPECT_FALSE(findBlob(run.frame(deathFrame))) << "the player exploded";
    int deathX = walked(deathFrame);
    EXPECT_GT(deathX + 32, x0 + 112) << "the spiky alien killed from afar";
    EXPECT_EQ(energyBar(run.frame(deathFrame), "gfx/benergy.bmp", 316, 31), drained) << "no flashing first";
    Picture fragment = gamePicture("gfx/blobfire2.bmp", 32, 32, phase(deathFrame));
    EXPECT_EQ(findSprite(run.frame(deathFrame), fragment, playArea).size(), 1u) << "four fragments, all where it was";

    // A death lasts 150 frames; the player comes back where it exploded, a life fewer, full of life energy.
    int back = deathFrame + 149;
    EXPECT_FALSE(blobAt(run.frame(back - 1), deathX, y0));
    EXPECT_TRUE(blobAt(run.frame(back), deathX, y0));
    EXPECT_TRUE(run.logged("life lost, lives 3"));
    Picture after = run.frame(back + 1);
    EXPECT_TRUE(shows(after, gamePicture("gfx/orbfont.bmp", 16, 16, glyphOf('3')), 238, 62));
    EXPECT_EQ(energyBar(after, "gfx/benergy.bmp", 316, 31), 64);
}

}  // namespace
