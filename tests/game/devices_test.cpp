// The devices, each on the first screen of the world that has it, with the aliens away: a hover pad, a
// tunnel lift, a secret passage, a teleporter with a known and an unknown code, and a security door without
// and with the access card.
#include <gtest/gtest.h>

#include <optional>

#include "game/game_run.h"
#include "game/play_views.h"
#include "game/scenario_keys.h"
#include "game/world.h"

namespace {

std::string number(int n) { return std::to_string(n); }

// Play starts on the cell's screen with the player at (x, y), no aliens and nothing furnished there.
std::string placed(int screen, int x, int y) {
    std::string s = number(screen);
    return "screennumber = " + s + " : blobx = " + number(x) + " : bloby = " + number(y) + " : aliennumber = 0\n" +
           "powerup(" + s + ") = 0 : cheopx(" + s + ") = 0 : cheopy(" + s + ") = 0\n";
}

// Whether the player is drawn at (x, y) in the frame.
bool at(const ScenarioRun& run, int frame, int x, int y) { return blobAt(run.frame(frame), x, y).has_value(); }

// The first of the frames that shows text of the given style in text cell (column, row); 0 when none does.
int frameWithText(const ScenarioRun& run, int from, int to, int style, int column, int row, const std::string& text) {
    for (int n = from; n <= to; ++n)
        if (showsGameText(run.frame(n), style, column, row, text)) return n;
    return 0;
}

TEST(Devices, HoverPad) {
    World world(gameFolder());
    World::Cell dock = world.standing(396);
    ASSERT_GT(dock.screen, 0);
    std::vector<World::Cell> tags = world.find(402);
    World::Cell tag;
    for (const World::Cell& cell : tags)
        if (!tag.screen && cell.screen == dock.screen) tag = cell;
    int x0 = dock.px() + 16, y0 = dock.py() + 16;
    Scenario scenario;
    scenario.prepare = placed(dock.screen, x0, y0);
    scenario.input = startPlay() + press(20, cursorUp, 10) + press(40, cursorLeft, 10);
    scenario.capture = "20-60";
    scenario.frames = 60;
    ScenarioRuns runs = runBothBuilds(scenario);
    ASSERT_TRUE(bothRan(runs, {20, 30, 60}));
    const ScenarioRun& run = runs.checked;

    // Standing in the dock with the offset of exactly 16, the up key boards the pad and rises on it two
    // pixels a frame, the pad under the player, until the ceiling stops it.
    EXPECT_TRUE(at(run, 20, x0, y0));
    EXPECT_FALSE(shows(run.frame(20), gameSheet("gfx/blobpad.bmp"), x0, y0 + 32, playArea));
    int top = y0;
    for (int n = 21; n <= 40; ++n) {
        bool rose = at(run, n, x0, top - 2);
        if (rose) top -= 2;
        EXPECT_TRUE(rose || (n > 22 && at(run, n, x0, top))) << n;
        EXPECT_TRUE(shows(run.frame(n), gameSheet("gfx/blobpad.bmp"), x0, top + 32, playArea)) << n;
    }
    // While riding, the screen's right pad tag is animated.
    if (tag.screen) {
        EXPECT_TRUE(shows(run.frame(20), gamePicture("gfx/orbtiles.bmp", 64, 48, 401), tag.px(), tag.py(), playArea));
        EXPECT_TRUE(shows(run.frame(30), gamePicture("gfx/rtag.bmp", 64, 48, animationPhase(30)), tag.px(), tag.py(), playArea));
    }
    // Back at the dock a sideways key leaves the pad: the player walks and falls to the floor again.
    std::optional<BlobSeen> off = findBlob(run.frame(41));
    ASSERT_TRUE(off);
    EXPECT_EQ(off->x, x0 - 2);
    EXPECT_FALSE(shows(run.frame(41), gameSheet("gfx/blobpad.bmp"), off->x, off->y + 32, playArea));
    std::optional<BlobSeen> down = findBlob(run.frame(60));
    ASSERT_TRUE(down);
    EXPECT_GT(down->y, top);
    EXPECT_TRUE(run.logged("on a hover pad"));
    EXPECT_TRUE(run.logged("off the hover pad"));
}

TEST(Devices, LiftCarriesThePlayerUpBehindItsFronts) {
    World world(gameFolder());
    World::Cell entry = world.standing(410);
    ASSERT_GT(entry.screen, 0);
    int x0 = entry.px() + 16, y0 = entry.py() + 16;
    Scenario scenario;
    scenario.prepare = placed(entry.screen, x0, y0);
    scenario.input = startPlay();
    scenario.capture = "12-15,30";
    scenario.frames = 100;
    ScenarioRuns runs = runBothBuilds(scenario);
    ASSERT_TRUE(bothRan(runs, {12, 15, 30}));
    const ScenarioRun& run = runs.checked;

    // Standing 16 pixels into the entry, the player is taken up two pixels a frame from the first frame,
    // then rides on behind the tunnel fronts (the entry's is the fourth) until the lift lets it out at the top.
    for (int n = 12; n <= 15; ++n) EXPECT_TRUE(at(run, n, x0, y0 - 2 * (n - 11))) << n;
    EXPECT_TRUE(shows(run.frame(30), gamePicture("gfx/tunnelpatch.bmp", 64, 48, 3), entry.px(), entry.py(), playArea));
    EXPECT_FALSE(findBlob(run.frame(30))) << "the player shows in the lift";
    EXPECT_TRUE(run.loggedInOrder({"into the lift", "out of the lift at the top"})) << run.process.err;
}

TEST(Devices, SecretPassage) {
    World world(gameFolder());
    World::Cell passage;
    for (const World::Cell& cell : world.find(404))
        if (!passage.screen && cell.x == 0 && cell.screen > 1 && world.standing(404, cell.screen).screen) passage = cell;
    ASSERT_GT(passage.screen, 0);
    World::Cell arrival = world.find(403).front();
    for (const World::Cell& cell : world.find(403))
        if (cell.screen == passage.screen - 1) arrival = cell;
    ASSERT_EQ(arrival.screen, passage.screen - 1);
    int x0 = passage.px() + 16, y0 = passage.py() + 16;
    Scenario scenario;
    // Aliens are about, and the screen on the left was left with its four slots empty: its record brings
    // them back empty, with no picture of their own.
    std::string left = number(arrival.screen);
    scenario.prepare = placed(passage.screen, x0, y0) + "aliennumber = 4\nscreenrecord(1) = " + left +
                       "\nFor i = 1 To 4 : alienrecordtype(i, 1) = -1 : alienxrecord(i, 1) = 200 : alienyrecord(i, 1) = 200 : Next\n";
    scenario.input = startPlay() + press(20, cursorLeft, 1);
    scenario.capture = "20-24";
    scenario.frames = 24;
    ScenarioRuns runs = runBothBuilds(scenario);
    ASSERT_TRUE(bothRan(runs, {20, 21, 22, 24}));
    const ScenarioRun& run = runs.checked;

    // The left key in a passage leading left takes the player to the screen on the left, onto its passage
    // leading right, drawn in the colour of that screen's first colour-group tile; the run with checks on
    // shows that no alien slot was tested with a picture it does not have.
    EXPECT_TRUE(at(run, 20, x0, y0));
    EXPECT_TRUE(run.logged("screen " + number(arrival.screen)));
    EXPECT_TRUE(at(run, 22, arrival.px(), arrival.py() + 16));
    int group = 0;
    for (int y = 0; y < 6 && !group; ++y)
        for (int x = 0; x < 8 && !group; ++x) {
            int value = world.tile(arrival.screen, x, y);
            if (value > 1 && value < 121) group = (value + 11) / 12;
        }
    ASSERT_GT(group, 0);
    EXPECT_GT(coverage(run.frame(24), gamePicture("gfx/secretpassages.bmp", 64, 48, 2 * group - 1), arrival.px(), arrival.py()), 0.6);
}

// A letter typed on each frame from the given one: the teleporter screen takes one key a frame.
std::string typed(int frame, const std::string& text) {
    std::string lines;
    for (char c : text) lines += number(frame++) + " type " + std::string(1, c) + "\n";
    return lines;
}

TEST(Devices, TeleporterCodes) {
    World world(gameFolder());
    World::Cell from = world.standing(398, 32), to = world.standing(398, 41);
    ASSERT_GT(from.screen, 0);
    ASSERT_GT(to.screen, 0);
    Scenario scenario;
    scenario.prepare = placed(from.screen, from.px(), from.py() + 16) + "powerup(41) = 0 : cheopx(41) = 0 : cheopy(41) = 0\n";
    // The code of screen 41's teleporter, in mixed case; then on arrival a code of none.
    scenario.input = startPlay() + press(20, cursorRight, 3) + typed(30, "Maple") + press(200, cursorRight, 3) +
                     typed(210, "xyzzy");
    scenario.capture = "19-40,190-230";
    scenario.frames = 230;
    ScenarioRuns runs = runBothBuilds(scenario);
    ASSERT_TRUE(bothRan(runs, {20, 21, 30, 40, 200}));
    const ScenarioRun& run = runs.checked;

    // The right key on the teleporter opens its screen, which shows its own code (screen 32's is "quark").
    Picture screen = run.frame(21);
    EXPECT_TRUE(showsGameText(screen, 1, 4, 3, "you have entered"));
    EXPECT_TRUE(showsGameText(screen, 2, 13, 7, "quark"));
    EXPECT_TRUE(shows(screen, gamePicture("gfx/orbtiles.bmp", 64, 48, 397), 428, 184));
    int known = frameWithText(run, 21, 40, 3, 9, 16, "now teleporting");
    ASSERT_GT(known, 0);
    EXPECT_TRUE(showsGameText(run.frame(known), 3, 12, 14, "M"));
    EXPECT_TRUE(showsGameText(run.frame(known), 3, 20, 14, "e"));
    EXPECT_TRUE(run.logged("teleporter code Maple"));
    EXPECT_TRUE(run.logged("screen 41"));
    // The player arrives on screen 41's teleporter, which is where the next code is typed.
    EXPECT_TRUE(at(run, 190, to.px(), to.py() + 16));
    int unknown = frameWithText(run, 200, 230, 2, 6, 16, "code not recognised");
    ASSERT_GT(unknown, 0);
    EXPECT_TRUE(run.logged("teleporter code xyzzy"));
    EXPECT_TRUE(at(run, 230, to.px(), to.py() + 16));
}

// The three symbols of the code shown at the end of a door screen: pictures 9-13 of the element sheet
// without the access card, 35-39 with it; -1 where none of them is drawn.
std::vector<int> doorSymbols(const Picture& frame, int base) {
    std::vector<int> symbols;
    for (int k = 0; k < 3; ++k) {
        int found = -1;
        for (int s = 0; s <= 4; ++s)
            if (shows(frame, gamePicture("gfx/coreelements.bmp", 32, 32, base + s), 262 + 40 * k, 340)) found = s;
        symbols.push_back(found);
    }
    return symbols;
}

TEST(Devices, SecurityDoorWithoutAndWithTheAccessCard) {
    World world(gameFolder());
    World::Cell door = world.standing(400);
    ASSERT_GT(door.screen, 0);
    int x0 = door.px() - 16, y0 = door.py() + 16;
    Scenario scenario;
    // The access card lies where the player stands.
    scenario.prepare = placed(door.screen, x0, y0) + "element(17) = " + number(door.screen) + " : elementx(17) = " +
                       number(x0) + " : elementy(17) = " + number(y0) + "\n";
    scenario.input = startPlay() + press(20, cursorRight, 3) + press(150, leftAlt) + press(160, cursorRight, 3);
    scenario.capture = "21,122,130,262,270";
    scenario.frames = 270;
    ScenarioRuns runs = runBothBuilds(scenario);
    ASSERT_TRUE(bothRan(runs, {21, 122, 262, 270}));
    const ScenarioRun& run = runs.checked;

    // Without the card: 34 passes a symbol reveal the code in its "invalid" pictures, and the player stays.
    EXPECT_TRUE(showsGameText(run.frame(21), 1, 10, 3, "SECURITY DOORS"));
    Picture denied = run.frame(122);
    EXPECT_TRUE(showsGameText(denied, 2, 8, 17, "ACCESS CODE INVALID"));
    std::vector<int> code = doorSymbols(denied, 9);
    for (int symbol : code) EXPECT_GE(symbol, 0);
    EXPECT_TRUE(at(run, 130, x0, y0));
    EXPECT_TRUE(run.logged("security door, access 0"));
    // With the card picked up, the same code in its other pictures, and the player is through the door.
    EXPECT_TRUE(run.logged("inventory 25 0 0 0"));
    Picture granted = run.frame(262);
    EXPECT_TRUE(showsGameText(granted, 1, 8, 17, "ACCESS AUTHORISED"));
    EXPECT_EQ(doorSymbols(granted, 35), code);
    EXPECT_TRUE(at(run, 270, x0 + 96, y0));
    EXPECT_TRUE(run.logged("security door, access 1"));
}

}  // namespace
