/*
 * Checks a world map for playability: the outer border must be solid, tile values must lie in the
 * catalogue and special tiles need their partners. A platform-cost search from the start must then
 * reach every screen, the fixed items, each teleporter and every item spot. reach runs that search
 * over MoveModel states, and checkWorld collects each fault as a string in a WorldReport with
 * counts and the hardest climb. cellsOnFoot turns the search's costs into the per-cell grid that
 * core_completion also uses.
 */
#include "world/reach_checker.h"

#include <algorithm>
#include <deque>
#include <string>

#include "world/backdrop_dressing.h"
#include "world/placement_rules.h"
#include "world/tile_catalog.h"
#include "world/world_rules.h"

namespace orbworld {
namespace {

std::string screenText(int screen) { return "screen " + std::to_string(screen); }

// Names a world cell by its screen and its offset within that screen, for failure messages.
std::string at(int column, int row) {
    int screen = screenAt(column, row);
    return screenText(screen) + " tile (" + std::to_string(column - screenLeft(screen)) + ", " +
           std::to_string(row - screenTop(screen)) + ")";
}

bool reached(const std::vector<int>& cost, int column, int row, Mode mode) {
    return WorldMap::inside(column, row) && cost[size_t(State{column, row, mode}.index())] >= 0;
}

// Every tile on the world's border must be solid in all cells; corners are visited by both loops.
void checkEdges(const WorldMap& map, const MoveModel& model, WorldReport& report) {
    for (int column = 0; column < worldColumns; ++column)
        for (int row : {0, worldRows - 1})
            if (model.solid(map.at(column, row)) != allCells) report.failures.push_back("outer edge open at " + at(column, row));
    for (int row = 0; row < worldRows; ++row)
        for (int column : {0, worldColumns - 1})
            if (model.solid(map.at(column, row)) != allCells) report.failures.push_back("outer edge open at " + at(column, row));
}

void checkValues(const WorldMap& map, const MoveModel& model, WorldReport& report) {
    for (int row = 0; row < worldRows; ++row)
        for (int column = 0; column < worldColumns; ++column) {
            int v = map.at(column, row);
            if (v < 0 || v > catalogTiles) report.failures.push_back("tile value " + std::to_string(v) + " at " + at(column, row));
            int screen = screenAt(column, row);
            switch (v) {
                // Off the core screen, moves() from a standing state on an entry offers only lift
                // moves, so an empty list means no usable exit above on the same screen.
                case liftEntry1: case liftEntry2: case liftEntry3: {
                    ++report.lifts;
                    std::vector<Move> out;
                    model.moves(State{column, row, Mode::stand}, out);
                    if (out.empty()) report.failures.push_back("lift without exit at " + at(column, row));
                    break;
                }
                case padDock: ++report.docks; break;
                case passageLeft:
                case passageRight: {
                    ++report.passages;
                    // A leftward passage pairs with a rightward one on the screen before, and a
                    // rightward one with a leftward one on the screen after; screens outside
                    // 1…screenCount never match.
                    int other = v == passageLeft ? screen - 1 : screen + 1;
                    int wanted = v == passageLeft ? passageRight : passageLeft;
                    bool found = false;
                    for (int y = 0; other >= 1 && other <= screenCount && y < screenRows; ++y)
                        for (int x = 0; x < screenColumns; ++x) found = found || map.cell(other, x, y) == wanted;
                    if (!found) report.failures.push_back("passage without partner at " + at(column, row));
                    break;
                }
                case doorRightward: case doorLeftward: ++report.doors; break;
                case keycardDoor: ++report.keycardDoors; break;
                case floorSpikes: case ceilingSpikes: ++report.spikes; break;
                case bridge: ++report.bridges; break;
                case electrodeNode: case gateNode: ++report.nodes; break;
                case teleporter:
                    if (!isTeleporterScreen(screen)) report.failures.push_back("teleporter on " + screenText(screen));
                    break;
                default: break;
            }
        }
}

}  // namespace

std::vector<int> reach(const MoveModel& model, const std::vector<State>& from, int limitScreen) {
    // cost holds, per state index, the fewest platforms needed to reach it, or −1 while unreached.
    std::vector<int> cost(size_t(stateCount), -1);
    // Costs are 0, 3 or 6 platforms: a bucket queue by cost keeps the search linear.
    std::vector<std::vector<int>> buckets(1);
    for (const State& s : from)
        if (WorldMap::inside(s.column, s.row)) {
            cost[size_t(s.index())] = 0;
            buckets[0].push_back(s.index());
        }
    std::vector<Move> moves;
    for (size_t c = 0; c < buckets.size(); ++c) {
        for (size_t i = 0; i < buckets[c].size(); ++i) {
            int index = buckets[c][i];
            // A state can sit in several buckets after its cost dropped; only the entry matching
            // its current cost is expanded.
            if (cost[size_t(index)] != int(c)) continue;
            State s = State::fromIndex(index);
            // With a limit screen, states elsewhere still receive a cost but are not expanded, so
            // the search stops at that screen's border.
            if (limitScreen != 0 && screenAt(s.column, s.row) != limitScreen) continue;
            moves.clear();
            model.moves(s, moves);
            for (const Move& m : moves) {
                if (!WorldMap::inside(m.to.column, m.to.row)) continue;
                int next = m.to.index();
                // Zero-cost moves land in the bucket being walked, which the inner loop picks up
                // because it rereads the size; a climb of 3 from cost 3 goes to bucket 6.
                int nc = int(c) + m.platforms;
                // A known cost that is equal or better wins, so no state is queued twice at the
                // same cost.
                if (cost[size_t(next)] >= 0 && cost[size_t(next)] <= nc) continue;
                cost[size_t(next)] = nc;
                // The outer loop rereads buckets.size(), so buckets added here are visited too.
                if (buckets.size() <= size_t(nc)) buckets.resize(size_t(nc) + 1);
                buckets[size_t(nc)].push_back(next);
            }
        }
    }
    return cost;
}

std::vector<int> reachFromStart(const MoveModel& model) {
    return reach(model, {State{screenLeft(startScreen) + startColumn, screenTop(startScreen) + startRow, Mode::stand}});
}

std::vector<bool> cellsOnFoot(const std::vector<int>& cost) {
    std::vector<bool> cells(size_t(worldColumns) * worldRows, false);
    for (int i = 0; i < stateCount; ++i) {
        State s = State::fromIndex(i);
        // A cell counts when any mode but riding reaches it, falling included, since items are
        // picked up off the pad.
        if (cost[size_t(i)] >= 0 && s.mode != Mode::ride) cells[size_t(s.row) * worldColumns + size_t(s.column)] = true;
    }
    return cells;
}

WorldReport checkWorld(const WorldMap& map, const TileCollision& collision) {
    WorldReport report;
    MoveModel model(map, collision);
    checkEdges(map, model, report);
    checkValues(map, model, report);

    // These locals shadow the namespace constants, so the right-hand sides name them through
    // orbworld::.
    int startColumn = screenLeft(startScreen) + orbworld::startColumn, startRow = screenTop(startScreen) + orbworld::startRow;
    // The start tile must hold the player and the tile below must have a whole solid top row.
    if (!model.walkable(map.at(startColumn, startRow)) || !model.floorTop(map.at(startColumn, startRow + 1)))
        report.failures.push_back("no floor under the start position");
    std::vector<int> cost = reachFromStart(model);
    std::vector<bool> onFoot = cellsOnFoot(cost);

    // Moves out of the world are failures even when the edge tiles look closed.
    std::vector<Move> moves;
    // Each reached state is expanded again; every move that leaves the world adds its own failure.
    for (int i = 0; i < stateCount; ++i) {
        if (cost[size_t(i)] < 0) continue;
        moves.clear();
        model.moves(State::fromIndex(i), moves);
        for (const Move& m : moves)
            if (!WorldMap::inside(m.to.column, m.to.row)) {
                State s = State::fromIndex(i);
                report.failures.push_back("player can leave the world from " + at(s.column, s.row));
            }
    }

    std::vector<int> screenCost(size_t(screenCount) + 1, -1);
    for (int i = 0; i < stateCount; ++i) {
        if (cost[size_t(i)] < 0) continue;
        State s = State::fromIndex(i);
        // A screen's cost is the cheapest state reached on it, in platforms; states at 3 and 6
        // give 3.
        int& sc = screenCost[size_t(screenAt(s.column, s.row))];
        sc = sc < 0 ? cost[size_t(i)] : std::min(sc, cost[size_t(i)]);
    }
    for (int screen = 1; screen <= screenCount; ++screen) {
        if (screenCost[size_t(screen)] < 0) {
            report.failures.push_back(screenText(screen) + " unreachable");
            continue;
        }
        ++report.reachedScreens;
        report.hardestClimb = std::max(report.hardestClimb, screenCost[size_t(screen)]);
    }
    // Stays −1 when the core screen is never reached, which the loop above also reports.
    report.coreClimb = screenCost[size_t(coreScreen)];

    // A fixed item needs a walkable tile with a solid top row beneath, and the search must reach
    // it standing, not only falling.
    auto needStand = [&](int screen, int x, int y, const char* what) {
        int column = screenLeft(screen) + x, row = screenTop(screen) + y;
        if (!model.walkable(map.at(column, row)) || !model.floorTop(map.at(column, row + 1)))
            report.failures.push_back(std::string("no floor under ") + what);
        else if (!reached(cost, column, row, Mode::stand))
            report.failures.push_back(std::string(what) + " unreachable");
    };
    needStand(startScreen, accessCardColumn, accessCardRow, "the access card");
    needStand(startScreen, keycardColumn, keycardRow, "the keycard");
    needStand(afterCoreScreen, afterCoreColumn, afterCoreRow, "the place after the core");

    for (int screen : teleporterScreens) {
        int found = 0;
        for (int y = 0; y < screenRows; ++y)
            for (int x = 0; x < screenColumns; ++x)
                if (map.cell(screen, x, y) == teleporter) {
                    ++found;
                    if (!reached(cost, screenLeft(screen) + x, screenTop(screen) + y, Mode::stand))
                        report.failures.push_back("teleporter of " + screenText(screen) + " cannot be used");
                }
        // Every teleporter on the screen is counted, so both none and several fail.
        if (found != 1) report.failures.push_back(screenText(screen) + " needs exactly one teleporter");
    }

    // Items stand in the cell above a spot; the player must get there off a pad to pick them up.
    for (int screen = 1; screen <= screenCount; ++screen) {
        std::vector<Spot> spots = screenSpots(map, screen);
        // moves() sends a player on the core screen straight to the place after the core, so a
        // spot there could never be visited.
        if (screen == coreScreen) {
            if (!spots.empty()) report.failures.push_back("spot on the core screen, where nothing can be picked up");
            continue;
        }
        if (!spots.empty()) ++report.screensWithSpots;
        for (const Spot& spot : spots) {
            int column = screenLeft(screen) + spot.x, row = screenTop(screen) + spot.y;
            ++report.spots;
            if (onFoot[size_t(row - 1) * worldColumns + size_t(column)]) ++report.reachedSpots;
            else report.failures.push_back("spot out of reach at " + at(column, row));
        }
    }
    // Integer form of 90%: with 100 screens, 89 with spots fails and 90 passes.
    if (report.screensWithSpots * 10 < screenCount * 9) report.failures.push_back("fewer than 90% of the screens have spots");
    for (const std::string& fault : backdropFaults(map)) report.failures.push_back(fault);
    return report;
}

}  // namespace orbworld
