#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generated_assets.h"
#include "world/core_completion.h"
#include "world/furnishing.h"
#include "world/placement_rules.h"
#include "world/reach_checker.h"
#include "world/tile_catalog.h"
#include "world/world_rules.h"

namespace {

using namespace orbworld;

// Any game, whatever the generator's state when it is furnished, can be won on the generated world.
TEST(CoreCompletion, EveryCheckedGameCanBeWon) {
    const assettest::GeneratedWorld& w = assettest::generatedWorld();
    CompletionReport report = checkCompletion(w.map, w.collision, 10000, 20220);
    EXPECT_EQ(report.checked, 10000);
    EXPECT_EQ(report.failed, 0);
    for (const std::string& f : report.failures) ADD_FAILURE() << f;
    EXPECT_GE(report.fewestSparePyramids, 0);
}

bool isSpotPlace(const std::vector<Spot>& spots, const Place& p) {
    return std::any_of(spots.begin(), spots.end(), [&](const Spot& s) { return s.itemX() == p.x && s.itemY() == p.y; });
}

// What every furnishing must show, whatever the draws: items on spots, elements clear of the power-up's
// row and column and of the core screen, nine different kinds for the core, pyramids only where no
// power-up stands, on the screen's last spot.
TEST(CoreCompletion, FurnishingKeepsTheGamesRules) {
    const WorldMap& map = assettest::generatedWorld().map;
    Furnisher furnisher(map);
    int pyramids = 0;
    for (int32_t state : {1, 4660, 99991, 123456789, 2147483646}) {
        Furnishing f = furnisher.furnish(state);
        ASSERT_TRUE(f.finished) << state;
        for (int s = 1; s <= screenCount; ++s) {
            std::vector<Spot> spots = screenSpots(map, s);
            if (f.powerup[size_t(s)].any()) {
                EXPECT_TRUE(isSpotPlace(spots, f.powerup[size_t(s)])) << "power-up off its spots on screen " << s;
                EXPECT_GE(f.powerupKind[size_t(s)], 1);
                EXPECT_LE(f.powerupKind[size_t(s)], 8);
            }
            if (f.pyramid[size_t(s)].any()) {
                ++pyramids;
                EXPECT_FALSE(f.powerup[size_t(s)].any()) << "pyramid beside a power-up on screen " << s;
                EXPECT_EQ(f.pyramid[size_t(s)].x, spots.back().itemX());
                EXPECT_EQ(f.pyramid[size_t(s)].y, spots.back().itemY());
            }
        }
        for (int i = 1; i <= scatteredElements; ++i) {
            const Furnishing::Element& e = f.elements[size_t(i)];
            EXPECT_NE(e.screen, coreScreen);
            EXPECT_TRUE(isSpotPlace(screenSpots(map, e.screen), e.place)) << "element " << i;
            EXPECT_NE(e.place.x, f.powerup[size_t(e.screen)].x);
            EXPECT_NE(e.place.y, f.powerup[size_t(e.screen)].y);
            EXPECT_GE(e.kind, 1);
            EXPECT_LE(e.kind, 24);
        }
        std::vector<int> core(f.core.begin() + 1, f.core.end());
        std::sort(core.begin(), core.end());
        EXPECT_TRUE(std::adjacent_find(core.begin(), core.end()) == core.end()) << "core kinds repeat";
        EXPECT_GE(core.front(), 1);
        EXPECT_LE(core.back(), 24);

        Furnishing again = furnisher.furnish(state);
        EXPECT_EQ(again.core, f.core);
        EXPECT_EQ(again.elements[7].place.x, f.elements[7].place.x);
    }
    EXPECT_GT(pyramids, 5 * 10);
}

// A generator at state 2^31 − 1 steps to 0 and stays there: every draw is the same, the elements all fall
// on one screen and their placement would never end. The game replaces such a seed; the simulation says so.
TEST(CoreCompletion, AStuckGeneratorIsReportedNotWaitedFor) {
    Furnisher furnisher(assettest::generatedWorld().map);
    EXPECT_FALSE(furnisher.furnish(0x7FFFFFFF).finished);
}

// The game's map is one flat row per tile row: the cell left of a screen's column 0 is column 7 of the
// screen before it, even where that screen ends the row of screens above; left of screen 1 lies column
// 4096 of the row above, which the file leaves 0.
TEST(CoreCompletion, SpotsReadTheMapAsTheGameHoldsIt) {
    const int rock = rockTile(2, 0, 0);
    WorldMap map;
    auto fill = [&](int screen) {
        for (int y = 0; y < screenRows; ++y)
            for (int x = 0; x < screenColumns; ++x) map.setCell(screen, x, y, rock);
    };
    for (int s : {1, 16, 17, 40}) fill(s);
    // Screen 17, column 0: a floor at row 4 under an open cell, with rock two above and to the right.
    map.setCell(17, 0, 3, 0);
    EXPECT_EQ(gameCell(map, 16 * 8 - 1, 4), rock);  // screen 16's last column
    std::vector<Spot> spots = screenSpots(map, 17);
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_FALSE(spots[0].elementRoom);
    map.setCell(16, 7, 4, 0);  // open the cell beside it on screen 16, at the far end of the row above
    EXPECT_TRUE(screenSpots(map, 17)[0].elementRoom);
    EXPECT_EQ(screenSpots(map, 17)[0].itemX(), 76);
    EXPECT_EQ(screenSpots(map, 17)[0].itemY(), 48 * 3 + 136);

    // Screen 1, column 0: its left neighbour is column 4096 of the row above, an empty cell.
    map.setCell(1, 0, 2, 0);
    EXPECT_EQ(gameCell(map, -1, 3), 0);
    spots = screenSpots(map, 1);
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0].y, 3);
    EXPECT_TRUE(spots[0].elementRoom);

    // Only rows 2–5 hold spots, only tiles 1–394 are spots.
    map.setCell(40, 3, 0, 0);
    map.setCell(40, 4, 2, 0);
    map.setCell(40, 4, 3, liftExit1);
    EXPECT_TRUE(screenSpots(map, 40).empty());
    map.setCell(40, 4, 3, lastSceneryTile);
    EXPECT_EQ(screenSpots(map, 40).size(), 1u);
}

// The judgement itself: kinds within reach, pyramids for the rest, and an element to pay each pyramid.
TEST(CoreCompletion, JudgesWhetherTheCoreCanBeFilled) {
    std::vector<bool> everywhere(size_t(worldColumns) * worldRows, true);
    struct Case {
        const char* what;
        int kindsLying;  // of the nine needed, how many lie among the sixteen
        int elements;    // how many of the sixteen are placed
        int pyramids;
        bool onCore, card, winnable;
    };
    const Case cases[] = {
        {"every kind lies in the world", 9, 16, 0, false, false, true},
        {"pyramids make up the rest", 5, 16, 4, false, true, true},
        {"one pyramid too few", 5, 16, 3, false, true, false},
        {"no card for the pyramids", 5, 16, 4, false, false, false},
        {"just enough elements to pay", 5, 9, 4, false, true, true},
        {"one element too few to pay", 5, 8, 4, false, true, false},
        {"a pyramid on the core screen", 9, 16, 1, true, true, false},
    };
    for (const Case& c : cases) {
        Furnishing f;
        for (int n = 1; n <= coreSlots; ++n) f.core[size_t(n)] = n;
        for (int i = 1; i <= c.elements; ++i) {
            f.elements[size_t(i)].screen = 20 + i;
            f.elements[size_t(i)].kind = i <= c.kindsLying ? i : 24;
            f.elements[size_t(i)].place = Place{140, 232};
        }
        for (int k = 0; k < c.pyramids; ++k) f.pyramid[size_t(c.onCore && k == 0 ? coreScreen : 100 + k)] = Place{204, 232};
        CoreOutlook o = judgeCore(f, everywhere);
        EXPECT_EQ(o.completable(c.card), c.winnable) << c.what;
    }
    // Elements and pyramids out of reach do not count.
    Furnishing f;
    for (int n = 1; n <= coreSlots; ++n) f.core[size_t(n)] = n;
    f.elements[1] = {30, 1, Place{140, 232}};
    f.pyramid[40] = Place{204, 232};
    std::vector<bool> nowhere(everywhere.size(), false);
    CoreOutlook o = judgeCore(f, nowhere);
    EXPECT_EQ(o.kindsInReach, 0);
    EXPECT_EQ(o.pyramidsInReach, 0);
}

}  // namespace
