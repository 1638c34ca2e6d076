// The game itself from its loading screen to play on screen 9: the any-key strip, the title menu's keys,
// the flight report, the first frame of play with its status panel, the report on the 7 key, a screenshot
// and the end on Escape.
#include <gtest/gtest.h>

#include "game/game_run.h"
#include "game/play_views.h"
#include "game/scenario_keys.h"

namespace {

bool showsPicture(const Picture& frame, const std::string& file, int x, int y) {
    return shows(frame, gameSheet(file), x, y);
}

TEST(StartAndPlay, LoadingTitleReportPlayAndEscape) {
    Scenario scenario;
    scenario.input = press(3, space) + press(8, key3) + press(12, keyS, 1) + press(20, key0) + press(30, space) +
                     press(60, keyS, 1) + press(70, key7, 1) + press(80, escape);
    scenario.capture = "1-3,9,12,13,19,21,32,61,71,81";
    ScenarioRuns runs = runBothBuilds(scenario);
    ASSERT_TRUE(bothRan(runs, {1, 2, 3, 9, 12, 13, 19, 21, 32, 61, 71}));
    // Escape, seen in frame 81, ends the game before that frame is shown.
    EXPECT_TRUE(runs.checked.frame(81).empty());
    EXPECT_TRUE(runs.release.frame(81).empty());
    const ScenarioRun& run = runs.checked;
    EXPECT_TRUE(run.logged("game starts on screen 9")) << run.process.err;

    // The loading screen, shown twice, then the strip below it asks for a key.
    for (int n : {1, 2}) {
        EXPECT_TRUE(showsPicture(run.frame(n), "gfx/startscreen.bmp", 60, 48)) << n;
        EXPECT_TRUE(showsPicture(run.frame(n), "gfx/obloading.bmp", 230, 440)) << n;
    }
    Picture strip = run.frame(3);
    EXPECT_TRUE(showsPicture(strip, "gfx/startscreen.bmp", 60, 48));
    EXPECT_TRUE(showsPicture(strip, "gfx/obanykey.bmp", 220, 440));
    EXPECT_FALSE(showsPicture(strip, "gfx/obloading.bmp", 230, 440));

    // The menu: the chosen scheme (2 at first, 3 once its key was pressed) in style 1, blinking to style 2.
    Picture menu = run.frame(9);
    EXPECT_TRUE(showsGameText(menu, 1, 8, -1, "O/R/B/I/F/R/O/S/T"));
    EXPECT_TRUE(showsGameText(menu, 2, 4, 2, "1. JOYSTICK"));
    EXPECT_TRUE(showsGameText(menu, 1, 4, 4, "2. CURSOR KEYS"));
    EXPECT_TRUE(showsGameText(menu, 1, 4, 12, "0. START GAME"));
    EXPECT_TRUE(showsGameText(run.frame(12), 2, 4, 4, "2. CURSOR KEYS"));
    EXPECT_TRUE(showsGameText(run.frame(12), 1, 4, 6, "3. KEYBOARD ... OPAQM"));
    EXPECT_TRUE(showsGameText(run.frame(19), 2, 4, 6, "3. KEYBOARD ... OPAQM"));

    Picture report = run.frame(21);
    EXPECT_TRUE(showsGameText(report, 3, 5, 0, "Flight Computer Report"));
    EXPECT_TRUE(showsGameText(report, 2, 11, 9, "Touchdown"));

    // Play on screen 9: the panel with score 000000 and 4 lives, the player at its start.
    Picture play = run.frame(32);
    EXPECT_TRUE(showsDigits(play, "gfx/orbfont.bmp", "000000", 96, 44));
    EXPECT_TRUE(showsDigits(play, "gfx/orbfont.bmp", "04", 222, 62));
    EXPECT_TRUE(shows(play, gamePicture("gfx/blob.bmp", 32, 32, 5), 334, 280, playArea));

    // S saves the front buffer, which away from full screen is the picture being drawn: on the menu into a
    // folder made for it, in play under the next number rather than over the menu's shot.
    EXPECT_EQ(loadPicture(run.folder + "/game folder/screenshots/screenshot0.bmp").pixels, run.frame(13).pixels);
    EXPECT_EQ(loadPicture(run.folder + "/game folder/screenshots/screenshot1.bmp").pixels, run.frame(61).pixels);

    // The report on 7 is drawn over play, clipped to the play area, and lasts while the key is down.
    Picture over = run.frame(71);
    EXPECT_TRUE(showsGameText(over, 3, 10, 1, "SCORE"));
    EXPECT_TRUE(showsDigits(over, "gfx/orbfont3.bmp", "000000", 332, 136));
    EXPECT_TRUE(showsGameText(over, 2, 7, 4, "ADVENTURE SCORE"));
    EXPECT_TRUE(showsGameText(over, 2, 23, 4, "0%"));
    EXPECT_TRUE(showsGameText(over, 1, 10, 14, "00"));
    EXPECT_FALSE(showsGameText(over, 1, 11, -1, "GAME"));
    EXPECT_TRUE(showsDigits(over, "gfx/orbfont.bmp", "04", 222, 62));
}

}  // namespace

namespace {

// A file the game cannot do without, missing or cut short, stops it at start-up with a message that names
// the file and a failed exit status.
TEST(StartAndPlay, MissingOrShortFilesStopTheStartNamed) {
    const FileChange changes[] = {{"gfx/cheops.bmp", -1}, {"gfx/aliens.bmp", 20000}, {"sfx/bomb.wav", -1},
                                  {"music/music1.xm", -1}, {"data/orbdata.dat", 4000}, {"data/tilecoldata.dat", -1}};
    for (const FileChange& change : changes) {
        Scenario scenario;
        scenario.fileChanges = {change};
        scenario.frames = 10;
        ScenarioRun run = runScenario(scenario, Build::Release);
        EXPECT_EQ(run.process.status, 1) << change.file;
        EXPECT_NE(run.process.err.find(change.file), std::string::npos) << change.file << ": " << run.process.err;
    }
}

}  // namespace
