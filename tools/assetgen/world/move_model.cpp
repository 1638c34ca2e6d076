#include "world/move_model.h"

#include "world/tile_catalog.h"
#include "world/world_rules.h"

namespace orbworld {
namespace {

constexpr uint16_t lowerRows = middleRow | bottomRow;

bool isLiftEntry(int v) { return v == liftEntry1 || v == liftEntry2 || v == liftEntry3; }
bool isLiftExit(int v) { return v == liftExit1 || v == liftExit2 || v == liftExit3; }
bool isDock(int v) { return v == padDock; }

}  // namespace

uint16_t MoveModel::solid(int v) const { return v > 0 && v < int(collision_.solid.size()) ? collision_.solid[size_t(v)] : 0; }
uint16_t MoveModel::action(int v) const { return v > 0 && v < int(collision_.action.size()) ? collision_.action[size_t(v)] : 0; }

// The walking player's body and side probes cover the lower 32 px of its tile row.
bool MoveModel::walkable(int v) const { return v == keycardDoor || (!deadly(v) && (solid(v) & lowerRows) == 0); }
bool MoveModel::open(int v) const { return !deadly(v) && v != keycardDoor && solid(v) == 0; }
bool MoveModel::floorTop(int v) const { return !deadly(v) && v != keycardDoor && (solid(v) & topRow) == topRow; }

void MoveModel::moves(const State& s, std::vector<Move>& out) const {
    // The core screen runs its sequence as soon as the player is on it and then puts it on screen 199:
    // nothing beyond the core screen is reached through it.
    if (screenAt(s.column, s.row) == coreScreen) {
        arrive(screenLeft(afterCoreScreen) + afterCoreColumn, screenTop(afterCoreScreen) + afterCoreRow, out);
        return;
    }
    int here = tile(s.column, s.row);
    switch (s.mode) {
        case Mode::stand:
            // Walking through a lift entry always passes the boarding offset: the lift is the only way on.
            if (isLiftEntry(here)) {
                lift(s, out);
                return;
            }
            // A dock is boarded at offset 16 with the up key.
            if (isDock(here)) out.push_back({{s.column, s.row, Mode::ride}, 0});
            walk(s, -1, out);
            walk(s, +1, out);
            climb(s, out);
            // Off a platform stack the player drops when the platforms expire.
            if (!standOn(tile(s.column, s.row + 1))) out.push_back({{s.column, s.row, Mode::fall0}, 0});
            return;
        case Mode::ride:
            ride(s, out);
            return;
        default:
            fall(s, out);
            return;
    }
}

void MoveModel::arrive(int column, int row, std::vector<Move>& out) const {
    out.push_back({{column, row, standOn(tile(column, row + 1)) ? Mode::stand : Mode::fall0}, 0});
}

// Walking moves 2 px a frame from even positions, so the player can stop anywhere in a tile and reach every
// offset that a device tests. Leaving a floor, it falls as soon as its 26 px foot probe is over the next
// column, so it falls straight down that column when the key is released.
void MoveModel::walk(const State& s, int dx, std::vector<Move>& out) const {
    int here = tile(s.column, s.row);
    int column = s.column + dx;
    int next = tile(column, s.row);
    bool sameScreen = screenAt(column, s.row) == screenAt(s.column, s.row);
    if ((dx > 0 && (next == passageRight || here == passageRight)) || (dx < 0 && (next == passageLeft || here == passageLeft))) {
        passage(s, dx, out);
        return;
    }
    if (dx > 0 && (next == teleporter || here == teleporter)) {
        // Entering any code ends on a teleporter; its own code always works.
        int tpColumn = next == teleporter ? column : s.column;
        out.push_back({{tpColumn, s.row, Mode::stand}, 0});
        return;
    }
    // A security door stops the player 16 px before its leaves and puts it 96 px further on: inside the tile
    // beyond the door. Doors on a screen's edge column cannot be reached from the side they open from.
    if ((dx > 0 && next == doorRightward) || (dx < 0 && next == doorLeftward)) {
        if (sameScreen && walkable(tile(column + dx, s.row))) arrive(column + dx, s.row, out);
        return;
    }
    if (!walkable(next)) return;
    arrive(column, s.row, out);
}

// Passages pair a leftward tile on screen s with a rightward one on screen s − 1: the player is put on the
// first matching tile of the destination screen in drawing order.
void MoveModel::passage(const State& s, int dx, std::vector<Move>& out) const {
    int destination = screenAt(s.column, s.row) + dx;
    if (destination < 1 || destination > screenCount) return;
    int wanted = dx > 0 ? passageLeft : passageRight;
    for (int y = 0; y < screenRows; ++y)
        for (int x = 0; x < screenColumns; ++x)
            if (map_.cell(destination, x, y) == wanted) {
                int column = screenLeft(destination) + x, row = screenTop(destination) + y;
                if (walkable(wanted)) arrive(column, row, out);
                return;
            }
}

// A fall passes only fully open tiles with nothing deadly beside them (the side sensors reach 2–4 px into
// the neighbours). A bridge holds a player that walks onto it; one that falls onto it may break it, an
// outcome the model leaves out.
void MoveModel::fall(const State& s, std::vector<Move>& out) const {
    int below = tile(s.column, s.row + 1);
    if (below == bridge) {
        if (s.mode == Mode::fall0) out.push_back({{s.column, s.row, Mode::stand}, 0});
        return;
    }
    if (floorTop(below)) {
        out.push_back({{s.column, s.row, Mode::stand}, 0});
        return;
    }
    if (!open(below) || deadly(tile(s.column - 1, s.row + 1)) || deadly(tile(s.column + 1, s.row + 1))) return;
    Mode next = s.mode == Mode::fall0 ? Mode::fall1 : Mode::fall2;
    out.push_back({{s.column, s.row + 1, next}, 0});
}

// Each platform lifts the player 16 px and needs the 4 px above its head clear, so three platforms take it
// from one tile row to the next when its own tile is open and the row above has room for its body. Climbing
// through a screen's top edge puts it 32 px higher on one kept platform: from the top row of a screen to
// the second row from the bottom of the screen above, passing the bottom row.
void MoveModel::climb(const State& s, std::vector<Move>& out) const {
    int here = tile(s.column, s.row);
    if (!open(here)) return;
    if (s.row % screenRows != 0) {
        if (walkable(tile(s.column, s.row - 1))) out.push_back({{s.column, s.row - 1, Mode::stand}, 3});
        return;
    }
    if (s.row < 2) return;
    if (open(tile(s.column, s.row - 1)) && walkable(tile(s.column, s.row - 2)))
        out.push_back({{s.column, s.row - 2, Mode::stand}, 6});
}

// The lift carries the player straight up through anything until an exit's sensors are within 17 px; it
// then stands on the tile under the exit. The model wants the exit on the same screen and nothing with
// sensors in between.
void MoveModel::lift(const State& s, std::vector<Move>& out) const {
    int top = screenTop(screenAt(s.column, s.row));
    for (int row = s.row - 1; row >= top; --row) {
        int v = tile(s.column, row);
        if (isLiftExit(v)) {
            if (walkable(v) && standOn(tile(s.column, row + 1))) out.push_back({{s.column, row, Mode::stand}, 0});
            return;
        }
        if (action(v) != 0) return;
    }
}

// A hover pad flies freely through open tiles without sensors. It is left by touching a dock with a side
// key, so from the dock it first rises, and it lands on any dock it flies into.
void MoveModel::ride(const State& s, std::vector<Move>& out) const {
    bool onDock = isDock(tile(s.column, s.row));
    const int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    int directions = onDock ? 1 : 4;
    for (int i = 0; i < directions; ++i) {
        int column = s.column + steps[i][0], row = s.row + steps[i][1];
        int v = tile(column, row);
        if (!WorldMap::inside(column, row)) continue;
        if (isDock(v)) {
            if (standOn(tile(column, row + 1))) out.push_back({{column, row, Mode::stand}, 0});
        } else if (open(v) && action(v) == 0) {
            out.push_back({{column, row, Mode::ride}, 0});
        }
    }
}

}  // namespace orbworld
