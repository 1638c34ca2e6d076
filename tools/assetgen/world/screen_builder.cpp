/*
 * Builds each screen's 8×6 tiles straight into the shared WorldMap. ScreenWork carves per-column
 * open space around the planned passages and shafts, then adds the planned device and small
 * details through place(). place() snapshots the screen, applies one candidate and keeps it only
 * if screenPlayable still holds over the same map. The start and core screens come from fixed
 * layouts and are never checked, and other screens get up to 40 carves before a flat fallback.
 */
#include "world/screen_builder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "rng.h"
#include "world/move_model.h"
#include "world/screen_check.h"
#include "world/tile_catalog.h"
#include "world/world_rules.h"

namespace orbworld {
namespace {

using assetgen::Rng;

// A screen-local editor in which x runs 0–7 and y 0–5. It holds references, so it must not outlive
// the map, model, plan and Rng it was given.
class ScreenWork {
public:
    ScreenWork(WorldMap& map, const MoveModel& model, const ScreenPlan& plan, int screen, Rng& rng)
        : map_(map), model_(model), plan_(plan), screen_(screen), rng_(rng), rock_(rockTile(plan.group, 0, 0)) {}

    // Cells outside the screen read as rock and writes to them are dropped, so neighbour tests
    // such as isRock(x + 1, y) at column 7 need no bounds checks and never touch the next screen.
    int get(int x, int y) const { return (x < 0 || x > 7 || y < 0 || y > 5) ? rock_ : map_.cell(screen_, x, y); }
    void put(int x, int y, int v) {
        if (x >= 0 && x <= 7 && y >= 0 && y <= 5) map_.setCell(screen_, x, y, v);
    }
    bool isRock(int x, int y) const { return tileInfo(get(x, y)).kind == TileKind::rock; }
    // The world's outer edge stays whole rock.
    bool onWorldEdge(int x, int y) const {
        int column = screenLeft(screen_) + x, row = screenTop(screen_) + y;
        return column == 0 || row == 0 || column == worldColumns - 1 || row == worldRows - 1;
    }
    bool playable() const { return screenPlayable(model_, map_, screen_, plan_); }
    bool standable(int x, int y) const { return get(x, y) == 0 && model_.standOn(get(x, y + 1)); }
    int ledge() { return plan_.base ? girder : ledgeTile(plan_.group, rng_.range(0, 2)); }
    // These are the planned ways in and out, open or secret; placements skip these cells so no
    // device seals an entrance.
    bool isOpening(int x, int y) const {
        return (x == 0 && (y == plan_.left || y == plan_.passageLeft)) || (x == 7 && (y == plan_.right || y == plan_.passageRight)) ||
               (y == 0 && x == plan_.up) || (y == 5 && x == plan_.down);
    }

    std::array<int, 48> save() const {
        std::array<int, 48> cells{};
        for (int i = 0; i < 48; ++i) cells[size_t(i)] = get(i % 8, i / 8);
        return cells;
    }
    void restore(const std::array<int, 48>& cells) {
        for (int i = 0; i < 48; ++i) put(i % 8, i / 8, cells[size_t(i)]);
    }

    // Tries each placement in random order and keeps the first after which the screen is still playable.
    template <typename Apply>
    bool place(std::vector<std::array<int, 2>> spots, Apply apply) {
        for (size_t i = spots.size(); i > 1; --i) std::swap(spots[i - 1], spots[size_t(rng_.range(0, int(i) - 1))]);
        for (const auto& spot : spots) {
            auto before = save();
            // A refused or unplayable try is rolled back, including any writes apply made before
            // refusing. Rng draws made inside apply are not rolled back, so later draws depend on
            // how many spots were tried.
            if (apply(spot[0], spot[1]) && playable()) return true;
            restore(before);
        }
        return false;
    }

    void carve(bool fallback);
    bool addFeature();
    bool addTeleporter();
    void addDetails();

    const ScreenPlan& plan() const { return plan_; }
    Rng& rng() { return rng_; }
    int rock() const { return rock_; }

private:
    bool addLift();
    bool addDock();
    bool addDoors();
    bool addKeycardDoor();
    bool addSpikes();
    bool addBridge();
    bool addNodes();
    std::vector<std::array<int, 2>> allCells(int x0, int x1, int y0, int y1) const {
        std::vector<std::array<int, 2>> cells;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) cells.push_back({x, y});
        return cells;
    }

    WorldMap& map_;
    const MoveModel& model_;
    const ScreenPlan& plan_;
    int screen_;
    Rng& rng_;
    int rock_;
};

// The open space: per interior column a run of open rows from a ceiling row down to a floor row; edge
// columns are rock but for the passages. A shaft down gets a ledge across it so the floor stays crossable.
void ScreenWork::carve(bool fallback) {
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) put(x, y, rock_);
    // floor[c] is the lowest open row of interior column c and ceiling[c] the highest; the rock
    // under the floor row is what the player walks on.
    std::array<int, 8> floor{}, ceiling{};
    bool flat = fallback || plan_.base;
    // The floor starts at the left passage's row but no higher than row 2, or else at a random row
    // 2–4. Caves then wander at most one row per column within rows 2–4, while flat layouts keep
    // one row.
    int f = plan_.left >= 0 ? std::max(plan_.left, 2) : rng_.range(2, 4);
    for (int c = 1; c <= 6; ++c) {
        if (!flat && c > 1) {
            int step = rng_.range(-1, 1);
            if (rng_.chance(0.3f)) step = 0;
            f = std::clamp(f + step, 2, 4);
        }
        floor[size_t(c)] = fallback ? 4 : f;
        int height = flat ? (fallback ? 3 : rng_.range(2, 3)) : rng_.range(1, 3);
        ceiling[size_t(c)] = std::max(1, floor[size_t(c)] - height);
    }
    for (int row : {plan_.left, plan_.passageLeft})
        if (row >= 0) ceiling[1] = std::min(ceiling[1], row), floor[1] = std::max(floor[1], row);
    for (int row : {plan_.right, plan_.passageRight})
        if (row >= 0) ceiling[6] = std::min(ceiling[6], row), floor[6] = std::max(floor[6], row);
    // Steps of more than one row need the lower column tall enough to climb.
    for (int c = 1; c <= 5; ++c) {
        // hi is the higher of the two floors. Floors 4 and 2 give hi 2, so both columns open up to
        // row 1.
        int hi = std::min(floor[size_t(c)], floor[size_t(c + 1)]);
        ceiling[size_t(c)] = std::min(ceiling[size_t(c)], std::max(1, hi - 1));
        ceiling[size_t(c + 1)] = std::min(ceiling[size_t(c + 1)], std::max(1, hi - 1));
    }
    int shaftLedge = -1;
    // The columns beside the shaft take the floor of its left neighbour, or its right neighbour
    // when the shaft is in column 1, and the shaft column opens down to row 5. shaftLedge keeps
    // that floor row for the ledge set in the shaft after carving.
    if (plan_.down >= 0) {
        int c = plan_.down;
        int fl = c > 1 ? floor[size_t(c - 1)] : floor[size_t(c + 1)];
        for (int n : {c - 1, c + 1})
            if (n >= 1 && n <= 6) floor[size_t(n)] = fl, ceiling[size_t(n)] = std::min(ceiling[size_t(n)], fl - 1);
        ceiling[size_t(c)] = std::min(ceiling[size_t(c)], fl - 1);
        floor[size_t(c)] = 5;
        shaftLedge = fl;
    }
    if (plan_.up >= 0) ceiling[size_t(plan_.up)] = 0;
    for (int c = 1; c <= 6; ++c)
        for (int y = ceiling[size_t(c)]; y <= floor[size_t(c)]; ++y) put(c, y, 0);
    if (shaftLedge >= 0 && shaftLedge < 5) put(plan_.down, shaftLedge, ledge());
    // Side passages are two rows tall where they can be, so the player can climb beside a shaft's ledge.
    for (int x : {0, 7}) {
        int row = x == 0 ? plan_.left : plan_.right;
        if (row < 0) continue;
        put(x, row, 0);
        if (row >= 2 && !fallback && rng_.chance(0.5f)) put(x, row - 1, 0);
        else if (row >= 2 && fallback) put(x, row - 1, 0);
    }
    if (plan_.passageLeft >= 0) put(0, plan_.passageLeft, passageLeft);
    if (plan_.passageRight >= 0) put(7, plan_.passageRight, passageRight);
    if (plan_.up >= 0) put(plan_.up, 0, 0);
}

// Ledges, floating platforms and crates: each kept only where the screen stays playable.
void ScreenWork::addDetails() {
    // Each try tests one random cell, so place() gets a single spot. A ledge needs empty cells
    // directly above and below it, and a two-cell ledge extends only over an empty cell no further
    // right than column 6.
    int tries = plan_.base ? 4 : 3;
    for (int i = 0; i < tries; ++i) {
        auto cells = allCells(1, 6, 1, 4);
        std::vector<std::array<int, 2>> pick{cells[size_t(rng_.range(0, int(cells.size()) - 1))]};
        place(pick, [&](int x, int y) {
            if (get(x, y) != 0 || get(x, y - 1) != 0 || get(x, y + 1) != 0 || isOpening(x, y)) return false;
            int length = rng_.range(1, 2);
            for (int k = 0; k < length; ++k)
                if (get(x + k, y) == 0 && x + k <= 6) put(x + k, y, ledge());
            return true;
        });
    }
    if (plan_.base && rng_.chance(0.5f)) {
        auto cells = allCells(1, 6, 2, 4);
        place({cells[size_t(rng_.range(0, int(cells.size()) - 1))]}, [&](int x, int y) {
            if (!standable(x, y) || get(x, y - 1) != 0 || isOpening(x, y)) return false;
            put(x, y, crate);
            return true;
        });
    }
}

// This first looks for a standable cell already backed by rock. Failing that, any cell in columns
// 2–6, rows 1–3 becomes a teleporter with rock written to its right, below and below-right, making
// its own floor and dead end; those bounds keep the rock within x ≤ 7 and y ≤ 4.
bool ScreenWork::addTeleporter() {
    // A dead end: the teleporter is entered moving right, so rock stands to its right.
    if (place(allCells(1, 6, 1, 4), [&](int x, int y) {
            if (!standable(x, y) || !isRock(x + 1, y) || isOpening(x, y)) return false;
            put(x, y, teleporter);
            return true;
        }))
        return true;
    return place(allCells(2, 6, 1, 3), [&](int x, int y) {
        if (isOpening(x + 1, y) || isOpening(x, y + 1) || isOpening(x + 1, y + 1)) return false;
        put(x, y, teleporter);
        put(x + 1, y, rock_);
        put(x, y + 1, rock_);
        put(x + 1, y + 1, rock_);
        return true;
    });
}

// Bases use style 1 of the three parallel tables and caves use 0 or 2. The entry stands in row 3
// or 4 and the exit 2 or 3 rows above, with shaft tiles overwriting whatever lies between. An
// entry at row 4 with a rise of 3 gives the exit row 1 and shafts at rows 2–3, while an entry at
// row 3 with a rise of 3 is refused.
bool ScreenWork::addLift() {
    static const int entries[3] = {liftEntry1, liftEntry2, liftEntry3};
    static const int exits[3] = {liftExit1, liftExit3, liftExit2};
    static const int shafts[3] = {tunnelShaft2, tunnelShaft1, tunnelShaft3};
    int style = plan_.base ? 1 : rng_.range(0, 1) * 2;
    return place(allCells(1, 6, 3, 4), [&](int x, int y) {
        if (!standable(x, y) || isOpening(x, y)) return false;
        int top = y - rng_.range(2, 3);
        if (top < 1) return false;
        put(x, y, entries[style]);
        put(x, top, exits[style]);
        for (int r = top + 1; r < y; ++r) put(x, r, shafts[style]);
        return true;
    });
}

bool ScreenWork::addDock() {
    return place(allCells(1, 6, 2, 4), [&](int x, int y) {
        if (!standable(x, y) || get(x, y - 1) != 0 || isOpening(x, y)) return false;
        put(x, y, padDock);
        // The sign that points to the dock stands on the floor beside it.
        if (x - 1 >= 1 && standable(x - 1, y) && !isOpening(x - 1, y)) put(x - 1, y, padTagRight);
        else if (x + 1 <= 6 && standable(x + 1, y) && !isOpening(x + 1, y)) put(x + 1, y, padTagLeft);
        return true;
    });
}

// A wall of two security doors: in at the bottom going one way, out above on girders going the other.
bool ScreenWork::addDoors() {
    // Only columns 3 and 4 are tried, and the row part of each spot is ignored. Beside the wall
    // column, rock at rows 1 and 5 frames walkways at rows 2 and 4, split by a girder at row 3.
    // Columns c ± 2 are cleared at rows 2–4 so both walkways lead out.
    return place({{3, 0}, {4, 0}}, [&](int c, int) {
        bool rightwardLow = rng_.chance(0.5f);
        for (int y = 0; y < 6; ++y)
            if (!isOpening(c, y)) put(c, y, rock_);
        for (int n : {c - 1, c + 1}) {
            put(n, 1, rock_);
            put(n, 2, 0);
            put(n, 3, girder);
            put(n, 4, 0);
            put(n, 5, rock_);
        }
        for (int n : {c - 2, c + 2})
            for (int y = 2; y <= 4; ++y)
                if (get(n, y) != 0 && !isOpening(n, y)) put(n, y, 0);
        put(c, 4, rightwardLow ? doorRightward : doorLeftward);
        put(c, 2, rightwardLow ? doorLeftward : doorRightward);
        return true;
    });
}

// Everything above the door in its column becomes rock, openings aside, so the door is the
// column's only gap from row 0 down to its own row.
bool ScreenWork::addKeycardDoor() {
    return place(allCells(2, 5, 1, 4), [&](int x, int y) {
        if (!standable(x, y) || isOpening(x, y)) return false;
        put(x, y, keycardDoor);
        for (int r = 0; r < y; ++r)
            if (!isOpening(x, r)) put(x, r, rock_);
        return true;
    });
}

// A spike pit in the floor with a ledge above it to cross by.
bool ScreenWork::addSpikes() {
    // The floor under the pit must be rock and off the world's outer edge, so spikes never replace
    // the world's bottom boundary. Ceiling spikes below are tried separately and do not change the
    // result.
    bool pit = place(allCells(2, 5, 2, 4), [&](int x, int y) {
        if (!standable(x, y) || get(x, y - 1) != 0 || !isRock(x, y + 1) || isOpening(x, y) || isOpening(x, y + 1) ||
            onWorldEdge(x, y + 1))
            return false;
        put(x, y + 1, floorSpikes);
        put(x, y, ledge());
        return true;
    });
    place(allCells(1, 6, 2, 3), [&](int x, int y) {
        if (get(x, y) != 0 || !isRock(x, y - 1) || get(x, y + 1) != 0 || isOpening(x, y - 1)) return false;
        put(x, y - 1, ceilingSpikes);
        return true;
    });
    return pit;
}

// A bridge over a pit of spikes: it holds walkers and breaks under anything that falls on it.
bool ScreenWork::addBridge() {
    // This needs four standable cells, x − 1 to x + 2, each on rock. For x 3, y 1 the bridge lies
    // at row 2 in columns 3–4, with row 3 open beneath, spikes at row 4 on rock, and posts at (2,
    // 1) and (5, 1). A bridge column over the shaft down is refused and rolled back.
    return place(allCells(2, 5, 1, 2), [&](int x, int y) {
        for (int k = -1; k <= 2; ++k)
            if (!standable(x + k, y) || !isRock(x + k, y + 1)) return false;
        if (y + 2 > 4) return false;
        for (int k = 0; k <= 1; ++k) {
            if (x + k == plan_.down) return false;
            put(x + k, y + 1, bridge);
            for (int r = y + 2; r < 4; ++r) put(x + k, r, 0);
            put(x + k, 4, floorSpikes);
            put(x + k, 5, rock_);
        }
        put(x - 1, y, bridgePost);
        put(x + 2, y, bridgePost);
        return true;
    });
}

bool ScreenWork::addNodes() {
    int placed = 0;
    for (int i = 0; i < 2; ++i)
        placed += place(allCells(2, 5, 1, 4), [&](int x, int y) {
            if (!standable(x, y) || isOpening(x, y)) return false;
            put(x, y, isRock(x, y - 1) ? electrodeNode : gateNode);
            return true;
        });
    return placed > 0;
}

bool ScreenWork::addFeature() {
    switch (plan_.feature) {
        case Feature::teleporter: return addTeleporter();
        case Feature::lift: return addLift();
        case Feature::dock: return addDock();
        case Feature::doors: return addDoors();
        case Feature::keycardDoor: return addKeycardDoor();
        case Feature::spikes: return addSpikes();
        case Feature::bridge: return addBridge();
        case Feature::gates: return addNodes();
        default: return true;
    }
}

// The crash site: the lander lies on a ledge of rock with its hatch at the start position; the access card
// lies below it by the shaft down.
void buildStartScreen(ScreenWork& w) {
    // Here # is rock, . is open, L is the group's ledge, and A–F are the lander tiles from
    // landerFirst in order. Row 4 opens at column 0 and row 5 at column 2, matching the left
    // passage row 4 and shaft column 2 that planWorld fixes for the start screen; afterwards the
    // ledge moves to column 2 above that opening.
    const char* rows[6] = {"########", "#......#", "#...ABC#", "#...DEF#", "...L####", "##.#####"};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            char ch = rows[y][x];
            int v = ch == '#' ? w.rock() : ch == '.' ? 0 : ch == 'L' ? ledgeTile(w.plan().group, 0) : landerFirst + (ch - 'A');
            w.put(x, y, v);
        }
    w.put(2, 4, ledgeTile(w.plan().group, 0));
    w.put(3, 4, 0);
}

// The core chamber: one tall hall with the core's machinery around the place where the core is drawn.
void buildCoreScreen(ScreenWork& w) {
    // The fallback carve opens rows 1–4 of every interior column. Each machine is {column, row,
    // offset from coreMachineFirst}: a row-4 machine needs rock below, a row-1 machine needs rock
    // above, and an occupied or opening cell just drops that machine.
    w.carve(true);
    const int machines[6][3] = {{3, 4, 0}, {4, 4, 1}, {2, 4, 2}, {5, 4, 3}, {3, 1, 4}, {4, 1, 5}};
    for (const auto& m : machines)
        if (w.get(m[0], m[1]) == 0 && !w.isOpening(m[0], m[1]) && (m[1] == 1 ? w.isRock(m[0], 0) : w.isRock(m[0], 5)))
            w.put(m[0], m[1], coreMachineFirst + m[2]);
}

}  // namespace

int buildScreens(WorldMap& map, const TileCollision& collision, const WorldPlan& plan, uint64_t seed) {
    MoveModel model(map, collision);
    int fallbacks = 0;
    for (int s = 1; s <= screenCount; ++s) {
        // Each screen gets its own Rng from the seed and its index, so one screen's draws never
        // shift another's.
        Rng rng(seed * 7919 + uint64_t(s) * 104729);
        ScreenWork w(map, model, plan[size_t(s)], s, rng);
        if (s == startScreen) {
            buildStartScreen(w);
            continue;
        }
        if (s == coreScreen) {
            buildCoreScreen(w);
            continue;
        }
        bool done = false;
        for (int attempt = 0; attempt < 40 && !done; ++attempt) {
            w.carve(false);
            if (!w.playable()) continue;
            // A failed feature forces a new carve only on teleporter screens; other screens keep
            // the carve as place() restored it.
            if (!w.addFeature() && plan[size_t(s)].feature == Feature::teleporter) continue;
            w.addDetails();
            done = true;
        }
        // The fallback is kept without a playability check, and the teleporter result is ignored.
        if (!done) {
            ++fallbacks;
            w.carve(true);
            if (plan[size_t(s)].feature == Feature::teleporter) w.addTeleporter();
        }
    }
    return fallbacks;
}

}  // namespace orbworld
