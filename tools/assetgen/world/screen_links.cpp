/*
 * Turns a seed into the screen-level WorldPlan. A union–find pass over the grid's side and
 * vertical links opens a spanning set of passages and shafts, taking the fixed links around the
 * start and core first, and then opens some leftover links as loops. It then assigns colour groups
 * by depth, stamps base blocks, sets the start, core and teleporter features, draws the other
 * features and adds secret side passages.
 */
#include "world/screen_links.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "rng.h"
#include "world/world_rules.h"

namespace orbworld {
namespace {

struct Link {
    int a, b;  // b is a + 1 (side) or a + 16 (below)
    float weight;
};

// Returns the root with path halving; parent is indexed by screen, with 0 unused.
int findRoot(std::vector<int>& parent, int i) {
    while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}

bool sideLink(const Link& l) { return l.b == l.a + 1; }

// Depth bands of colour groups, from the frozen surface down to the deep basalt.
int bandGroup(int screenRow) {
    // Four screen rows share one band, and rows 28 and below use the last entry. For row 9, 9 / 4
    // = 2, which gives group 3.
    static const int bands[8] = {1, 2, 3, 5, 4, 9, 6, 10};
    return bands[std::min(7, screenRow / 4)];
}

void open(WorldPlan& plan, const Link& l, assetgen::Rng& rng) {
    if (sideLink(l)) {
        // Opening the same link again redraws its row or column.
        int row = rng.range(1, 4);
        plan[size_t(l.a)].right = row;
        plan[size_t(l.b)].left = row;
    } else {
        int column = rng.range(1, 6);
        plan[size_t(l.a)].down = column;
        plan[size_t(l.b)].up = column;
    }
}

}  // namespace

WorldPlan planWorld(uint64_t seed) {
    assetgen::Rng rng(seed);
    WorldPlan plan{};

    std::vector<Link> links;
    for (int s = 1; s <= screenCount; ++s) {
        int column = (s - 1) % screensAcross, row = (s - 1) / screensAcross;
        // Side passages are preferred: the world is explored mostly on foot, with shafts between levels.
        if (column + 1 < screensAcross) links.push_back({s, s + 1, rng.unit()});
        // Vertical links weigh 0.35 more, so the ascending sort tends to take side links first.
        if (row + 1 < screensDown) links.push_back({s, s + screensAcross, rng.unit() + 0.35f});
    }
    auto fixed = [](const Link& l) {
        return (l.a == startScreen - 1 && l.b == startScreen) || (l.a == startScreen && l.b == startScreen + screensAcross) ||
               (l.a == afterCoreScreen && l.b == coreScreen);
    };
    // The core screen is a dead end off screen 199: the game moves the player back to 199 as soon as it
    // arrives, so a way on from the core screen would lead nowhere.
    auto banned = [&](const Link& l) {
        // The start screen's right wall stays closed, and the core joins the world only through
        // the fixed link from afterCoreScreen.
        return (l.a == startScreen && l.b == startScreen + 1) || ((l.a == coreScreen || l.b == coreScreen) && !fixed(l));
    };
    std::sort(links.begin(), links.end(), [&](const Link& x, const Link& y) {
        if (fixed(x) != fixed(y)) return fixed(x);
        return x.weight < y.weight;
    });

    std::vector<int> parent(size_t(screenCount) + 1);
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<Link> spare;
    for (const Link& l : links) {
        if (banned(l)) continue;
        int ra = findRoot(parent, l.a), rb = findRoot(parent, l.b);
        // Fixed links sort first, so they are opened before any random link can join their
        // screens; links inside one tree become loop candidates.
        if (ra != rb || fixed(l)) {
            parent[size_t(ra)] = rb;
            open(plan, l, rng);
        } else {
            spare.push_back(l);
        }
    }
    // Loops make the world less of a corridor.
    for (const Link& l : spare)
        if (rng.chance(sideLink(l) ? 0.25f : 0.2f)) open(plan, l, rng);

    // These overwrite the rows and columns drawn when the fixed links were opened.
    plan[startScreen].left = plan[startScreen - 1].right = 4;
    plan[startScreen].down = plan[startScreen + screensAcross].up = 2;
    plan[afterCoreScreen].right = plan[coreScreen].left = 4;

    for (int s = 1; s <= screenCount; ++s) {
        int row = (s - 1) / screensAcross;
        int group = bandGroup(row);
        if (rng.chance(0.12f)) group = bandGroup(std::min(screensDown - 1, row + 4));
        plan[size_t(s)].group = group;
    }
    // Bases: blocks of built rooms in steel or circuit plating.
    for (int b = 0; b < 14; ++b) {
        int w = rng.range(2, 3), h = rng.range(2, 3);
        int column = rng.range(0, screensAcross - w), row = rng.range(2, screensDown - h);
        int group = rng.chance(0.5f) ? 7 : 8;
        for (int y = row; y < row + h; ++y)
            for (int x = column; x < column + w; ++x) {
                ScreenPlan& p = plan[size_t(y * screensAcross + x + 1)];
                p.group = group;
                p.base = true;
            }
    }

    // This is set after the bases, so the start stays a cave and the core a base whatever block
    // covers them.
    plan[startScreen].feature = Feature::start;
    plan[startScreen].group = 1;
    plan[startScreen].base = false;
    plan[coreScreen].feature = Feature::core;
    plan[coreScreen].group = 8;
    plan[coreScreen].base = true;
    for (int s : teleporterScreens) plan[size_t(s)].feature = Feature::teleporter;

    for (int s = 1; s <= screenCount; ++s) {
        ScreenPlan& p = plan[size_t(s)];
        // A base is left without a feature 30% of the time, a cave 62%.
        if (p.feature != Feature::none || s == afterCoreScreen) continue;
        float r = rng.unit();
        if (p.base) {
            if (r < 0.18f) p.feature = Feature::doors;
            else if (r < 0.32f) p.feature = Feature::keycardDoor;
            else if (r < 0.5f) p.feature = Feature::gates;
            else if (r < 0.62f) p.feature = Feature::lift;
            else if (r < 0.7f) p.feature = Feature::dock;
        } else {
            if (r < 0.1f) p.feature = Feature::spikes;
            else if (r < 0.18f) p.feature = Feature::bridge;
            else if (r < 0.26f) p.feature = Feature::lift;
            else if (r < 0.34f) p.feature = Feature::dock;
            else if (r < 0.38f) p.feature = Feature::gates;
        }
    }

    // Secret passages through side walls that have no open passage.
    int passages = 0;
    for (int tries = 0; tries < 4000 && passages < 24; ++tries) {
        int s = rng.range(1, screenCount - 1);
        int column = (s - 1) % screensAcross;
        // This skips the last screen column, walls already open or holding a passage, the start
        // screen's right wall and both walls of the core.
        if (column == screensAcross - 1 || plan[size_t(s)].right >= 0) continue;
        if (plan[size_t(s)].passageRight >= 0 || plan[size_t(s + 1)].passageLeft >= 0) continue;
        if (s == startScreen || s + 1 == coreScreen || s == coreScreen) continue;
        int row = rng.range(1, 4);
        plan[size_t(s)].passageRight = row;
        plan[size_t(s + 1)].passageLeft = row;
        ++passages;
    }
    return plan;
}

}  // namespace orbworld
